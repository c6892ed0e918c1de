#pragma once
// Values of the tables in the words the report gives them.
#include <string>
#include <string_view>

namespace tht {

// Text of the tables' page as the report shows it: UTF-8.
std::string reportText(std::string_view tablePageText);

// A group's name as people know it: GRUPOST's description begins with TUXA's
// own name of the group in brackets ("(1º ESO A) M ESO 1 A"); a description
// made elsewhere is the name as it stands.
std::string_view groupNameIn(std::string_view description);

}  // namespace tht
