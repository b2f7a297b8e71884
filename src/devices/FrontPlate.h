// Front-plate pictures of the controller types: a flat drawing per type, made in code from the
// type's plate layout (tables/PlateLayout.h), the same layout the panel places its widgets by.
#pragma once

#include <QImage>
#include <QPixmap>

#include <string>

#include "tables/PlateLayout.h"

namespace tarvo {

// The picture of a model, built once and shared. An unknown model gets a plain 220 x 220
// plate carrying its name, so a panel is never blank.
QPixmap FrontPlatePicture(const std::string& model);
// The picture by type-table picture index (index 4 is the plate the GR310, GR310S and GR210
// share, named GR310); an index no type uses gets the plain plate.
QPixmap FrontPlatePictureByIndex(int picture);
// Draws a plate afresh (no cache); usable wherever a QGuiApplication exists.
QImage DrawFrontPlate(const PlateLayout& layout);

}  // namespace tarvo
