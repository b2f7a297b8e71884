// The program's version, shown in the About box and by every tool's --version.
#pragma once

namespace tarvo {

inline constexpr char kVersion[] = "1.0";

}  // namespace tarvo
