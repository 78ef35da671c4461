#include "automation/terminal_form_view.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "automation/connection_secrets.h"
#include "automation/vb_dates.h"

namespace tw::automation {
namespace {

// One mask character per character typed, as the box shows it.
std::string Masked(const Control& box) {
  const auto characters = std::count_if(box.text.begin(), box.text.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  std::string shown;
  for (long i = 0; i < characters; ++i) shown += box.password_char;
  return shown;
}

// A box's text as shown; a connection string typed into a plain box shows
// its password as "***".
std::string Quoted(std::string_view text) { return "\"" + MaskConnectionSecrets(text) + "\""; }

void RenderTree(const Control& tree, std::string& out) {
  int number = 0;
  for (const ShownNode& shown : NodesInShownOrder(tree)) {
    ++number;
    const bool selected = shown.node->key == tree.selected_key;
    out += "      " + std::string(selected ? "* " : "  ") + std::to_string(number) + "  " +
           std::string(static_cast<size_t>(shown.depth) * 2, ' ') + shown.node->text + "\n";
  }
}

std::string ControlLine(const Control& control) {
  const std::string name = "[" + control.DisplayName() + "] ";
  switch (control.kind) {
    case ControlKind::kLabel: return WithoutAccessKeys(control.caption);
    case ControlKind::kFrame: return "-- " + WithoutAccessKeys(control.caption) + " --";
    case ControlKind::kTextBox: return name + (control.masked() ? Masked(control) : Quoted(control.text));
    case ControlKind::kComboBox: {
      std::string line = name + Quoted(control.text) + "  choices:";
      for (size_t i = 0; i < control.items.size(); ++i) {
        line += (i == 0 ? " " : " | ") + std::to_string(i + 1) + " " + control.items[i];
      }
      return line;
    }
    case ControlKind::kCheckBox: {
      const bool checked = control.value.IsNumeric() && control.value.ToLong() == 1;
      return name + (checked ? "[x] " : "[ ] ") + WithoutAccessKeys(control.caption);
    }
    case ControlKind::kCommandButton:
      return "<" + WithoutAccessKeys(control.caption) + "> (" + control.DisplayName() + ")" +
             (control.is_cancel ? "  Esc" : "");
    case ControlKind::kDatePicker:
      return name + (control.value.IsNumeric() ? FormatShortDate(control.value.ToDate()) : std::string("(none)"));
    case ControlKind::kTreeView: return name + "select a node by number or key:";
    case ControlKind::kImageList:
    case ControlKind::kCommonDialog: return {};
  }
  return {};
}

// The label a person reads as a box's name: one standing to the left of a
// box, picker or list that has no caption of its own, on the same row (its
// middle within the box's height), the nearest such. Forms place "Start:"
// before a date picker this way; without it two pickers look alike.
const Control* RowLabelOf(const Control& box, const std::vector<const Control*>& shown) {
  const bool takes_label = box.kind == ControlKind::kTextBox || box.kind == ControlKind::kComboBox ||
                           box.kind == ControlKind::kDatePicker;
  if (!takes_label || box.height <= 0) return nullptr;
  const Control* nearest = nullptr;
  for (const Control* label : shown) {
    if (label->kind != ControlKind::kLabel || label->width <= 0 || label->caption.empty()) continue;
    const int middle = label->top + label->height / 2;
    const int right = label->left + label->width;
    if (middle < box.top || middle > box.top + box.height || right > box.left) continue;
    if (!nearest || right > nearest->left + nearest->width) nearest = label;
  }
  return nearest;
}

}  // namespace

std::string WithoutAccessKeys(std::string_view caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    plain += caption[i];
  }
  return plain;
}

std::vector<ShownNode> NodesInShownOrder(const Control& tree) {
  std::unordered_map<std::string_view, const TreeNode*> by_key;
  for (const TreeNode& node : tree.nodes) by_key.emplace(node.key, &node);
  std::unordered_map<std::string_view, std::vector<const TreeNode*>> children;
  std::vector<const TreeNode*> roots;
  for (const TreeNode& node : tree.nodes) {
    if (node.parent_key.empty() || !by_key.contains(node.parent_key)) roots.push_back(&node);
    else children[node.parent_key].push_back(&node);
  }
  std::vector<ShownNode> shown;
  shown.reserve(tree.nodes.size());
  // Depth first without recursion, so a deep tree cannot exhaust the stack.
  std::vector<ShownNode> pending;
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) pending.push_back({*root, 0});
  // Keys are unique; the size bound only keeps a tree that breaks that from
  // looping for ever.
  while (!pending.empty() && shown.size() < tree.nodes.size()) {
    const ShownNode current = pending.back();
    pending.pop_back();
    shown.push_back(current);
    if (auto found = children.find(current.node->key); found != children.end()) {
      for (auto child = found->second.rbegin(); child != found->second.rend(); ++child) {
        pending.push_back({*child, current.depth + 1});
      }
    }
  }
  return shown;
}

std::string RenderForm(const Form& form) {
  std::vector<const Control*> shown;
  for (const Control& control : form.controls()) {
    if (control.visible && control.kind != ControlKind::kImageList && control.kind != ControlKind::kCommonDialog) {
      shown.push_back(&control);
    }
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Control* a, const Control* b) { return a->tab_index < b->tab_index; });
  // A label shown on its box's line is not shown again on its own.
  std::unordered_map<const Control*, const Control*> label_of;
  std::unordered_set<const Control*> placed_labels;
  for (const Control* control : shown) {
    if (const Control* label = RowLabelOf(*control, shown); label && placed_labels.insert(label).second) {
      label_of[control] = label;
    }
  }
  const Control* focus = form.focus();
  std::string out = "\n=== " + form.caption() + " ===\n";
  for (const Control* control : shown) {
    if (placed_labels.contains(control)) continue;
    out += control == focus ? "> " : "  ";
    if (const auto label = label_of.find(control); label != label_of.end()) {
      out += WithoutAccessKeys(label->second->caption) + " ";
    }
    out += ControlLine(*control);
    if (!control->enabled) out += "  (disabled)";
    out += "\n";
    if (control->kind == ControlKind::kTreeView) RenderTree(*control, out);
  }
  return out;
}

}  // namespace tw::automation
