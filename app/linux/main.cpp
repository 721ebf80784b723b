#include "BrennmarMain.h"

int main(int /*argc*/, char** /*argv*/)
{
    return brennmarMain(nullptr);
}
