#pragma once
// The kept sets listed for the user to bring one back, as a modal dialog of
// the system: a list box that the keyboard and a screen reader work (named by
// the label just before it, reached by its underlined letter), what the
// chosen set holds below it, and Restaurar (the default) or Cancelar. The
// newest set is chosen when it opens.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "front_end/kept_set_list.h"

namespace tht::win {

// The set chosen, by its place in sets; nothing when the user cancels.
std::optional<std::size_t> chooseKeptSet(HINSTANCE instance, HWND owner, HFONT font, int dpi, const std::string& intro,
                                         const std::vector<KeptSetEntry>& sets);

}  // namespace tht::win
