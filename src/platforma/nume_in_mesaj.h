// A file name as a message shows it: as it is when every byte is a plain
// printable one; otherwise between single quotes, with control bytes,
// quotes and backslashes as \xNN (the way the tables' fields are quoted),
// so that no name reaches a terminal as a control code. Bytes of 0x80 and
// over pass as they are: they are the UTF-8 of a real name.
#pragma once

#include <string>
#include <string_view>

std::string numele_in_mesaj(std::string_view nume);
