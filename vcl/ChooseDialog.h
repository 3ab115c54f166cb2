#pragma once
// A modal box to pick one text from a list. Qt's QDialog with a QListWidget underneath.
// GUI thread only.

#include <string>
#include <vector>

// Shows Caption as the box's title, Prompt above the list of Items (the first selected), and
// the buttons "Openen" and "Annuleren". Returns the index of the item picked with a double
// click, Return or "Openen"; -1 when the box was cancelled or closed.
int ChooseFromList(const std::string& Caption, const std::string& Prompt,
                   const std::vector<std::string>& Items);
