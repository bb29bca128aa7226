#pragma once
// The text of a table is read, parsed in place and dropped once its rows are filled; the next
// table reads into the same buffer, so a load of many tables allocates and clears about one.
#include <string>

namespace config_text {

// The spare buffer of this thread (empty when there is none). Its bytes are left over from an
// earlier text: the caller sizes it and writes every byte it keeps.
std::string TakeBuffer();
// Keeps `text` as the spare when it holds more room than the one kept.
void GiveBack(std::string&& text);

} // namespace config_text
