/*
 * Builds heap-allocated map places from a row and a column.
 */
#include "model/map/WorldMapCoord.h"

WorldMapCoord* WorldMapCoord::create(int32_t row, int32_t column)
{
    return new WorldMapCoord(row, column);
}
