// How a form looks at a terminal: its caption, then its visible controls in
// tab order, one line each, with the names a person types to use them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation/form.h"

namespace tw::automation {

// A caption as a person reads it: "&&" becomes "&", other "&" (the marks of
// access keys) go.
std::string WithoutAccessKeys(std::string_view caption);

struct ShownNode {
  const TreeNode* node;
  int depth;  // 0 for a root
};

// A tree's nodes in the order shown: each node followed by its children, in
// the order they were added. A node whose parent is unknown shows as a root.
// The person's node numbers are positions in this list, from 1.
std::vector<ShownNode> NodesInShownOrder(const Control& tree);

// The lines of the form as shown, ending with a line end: the caption, then
// each visible control in tab order; a box, list or date picker with a label
// on its row to its left shows as "Label: [name] value", the label not again.
std::string RenderForm(const Form& form);

}  // namespace tw::automation
