#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>

namespace x11test {

// The bytes of a PNG file of a picture too big to be made in memory first: its rows
// are made one at a time and compressed as they come. Grey pictures have one byte a
// pixel, colour ones three (red, green, blue) and four with their alpha.
enum class PngColours { Grey, Colour, ColourAndAlpha };
using PngRow = std::function<void(int y, uchar* pixels)>;
QByteArray bigPng(QSize size, PngColours colours, const PngRow& row);

}  // namespace x11test
