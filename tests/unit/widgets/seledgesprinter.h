/*
 * Lets GoogleTest print a failing SelEdges as its left, top, right and bottom edges.
 */
#pragma once

#include "widgets/selframerules.h"

#include <ostream>

inline void PrintTo(const SelEdges& frame, std::ostream* out)
{
    *out << "SelEdges(" << frame.Left << ", " << frame.Top << ", " << frame.Right << ", " << frame.Bottom << ')';
}
