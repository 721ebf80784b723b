/*
 * Gives the visitor interface's virtual destructor its one out-of-line definition.
 */
#include "core/CCDataVisitor.h"

CCDataVisitor::~CCDataVisitor() = default;
