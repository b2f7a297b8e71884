// The parameter tables of the device help pages, made from the device type tables so that the
// pages never disagree with what the program reads and writes. A page carries its table between
// the markers kBegin and kEnd; everything else on the page is written by hand.
#pragma once

#include <string>

#include "tables/TypeTable.h"

namespace tarvo::helpgen {

enum class Lang { Rs, En };

extern const char* const kBegin;  // "<!-- parameters:begin -->"
extern const char* const kEnd;    // "<!-- parameters:end -->"

// Help topic of a device type's page: the number its panel's help item opens.
int TopicOf(const DeviceTypeInfo& type);
// Help folder name of a language: "help_rs", "help_en".
std::string FolderOf(Lang lang);
// The HTML table of every parameter of the type.
std::string ParamTable(const DeviceTypeInfo& type, Lang lang);
// Puts the table between the markers of the page; false when the page has no markers.
bool FillPage(std::string& page, const std::string& table);

}  // namespace tarvo::helpgen
