#include "app/MenuLookups.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/MenuFile.h"

void CollectCategories(const TStringList& MenuLines, TStringList& Categories) {
  // Every section line would start a pass over the rest of the file, but a later pass only
  // meets names that the first one already added: one pass from the first section line gives
  // the same list. The names go into the list in one sort rather than one insertion each.
  constexpr std::string_view key = KEY_SOORT;
  // A name spelled exactly as one before it would be dropped as equal to it: dropped as met,
  // a menu of many entries and few kinds keeps and sorts a few names rather than one per entry.
  const bool dropRepeats = Categories.Duplicates == TDuplicates::dupIgnore;
  std::unordered_set<std::string_view> met;
  std::vector<std::string_view> names;  // views into MenuLines, which outlives the call
  bool collecting = false;
  for (std::string_view line : MenuLines) {
    collecting = collecting || (!line.empty() && line[0] == '[');
    if (!collecting || !HasKey(line, key)) continue;
    // The key value: what follows the key's length, wherever the key stood.
    const std::string_view name = line.substr(std::min(key.size(), line.size()));
    if (!dropRepeats || met.insert(name).second) names.push_back(name);
  }
  Categories.AddStrings(std::move(names));
}

int FindEntryLine(const TStringList& MenuLines, int From, std::string_view Key,
                  std::string_view NextKey) {
  for (int i = std::max(From, 0); i < MenuLines.Count(); ++i)
    if (HasKey(MenuLines[i], Key) && HasKey(MenuLines[i + 1], NextKey)) return i;
  return -1;
}

int FindLine(const TStringList& MenuLines, std::string_view Text) {
  for (int i = 0; i < MenuLines.Count(); ++i)
    if (HasKey(MenuLines[i], Text)) return i;
  return -1;
}

void CollectTitles(const TStringList& MenuLines, std::string_view Category,
                   const std::function<void(std::string_view Title)>& Add) {
  const std::string key = KEY_SOORT + std::string(Category);
  constexpr std::string_view titleKey = KEY_TITEL;
  for (int i = FindEntryLine(MenuLines, 0, key, KEY_TITEL); i >= 0;
       i = FindEntryLine(MenuLines, i + 1, key, KEY_TITEL)) {
    // The key value, as KeyValue reads it, without a copy.
    const std::string_view line = MenuLines[i + 1];
    Add(line.substr(std::min(titleKey.size(), line.size())));
  }
}

int FindTitleEntry(const TStringList& MenuLines, int From, std::string_view Title) {
  return FindEntryLine(MenuLines, From, KEY_TITEL + std::string(Title), KEY_DIRC);
}

std::string DescriptionFile(const TStringList& MenuLines, int Entry) {
  return ".\\" + KeyValue(MenuLines[Entry + 1], KEY_DIRC) + "\\comments.txt";
}

TInstallLookup FindInstaller(const TStringList& MenuLines, std::string_view Title) {
  TInstallLookup found{TInstallLookup::irNoTitleLine, FindLine(MenuLines, Title), " ", " "};
  if (found.Line < 0) return found;
  if (!HasKey(MenuLines[found.Line + 1], KEY_DIRC)) {
    found.Result = TInstallLookup::irNoFolder;
    return found;
  }
  if (!HasKey(MenuLines[found.Line + 2], KEY_EXEC)) {
    found.Result = TInstallLookup::irNoInstaller;
    return found;
  }
  found.Result = TInstallLookup::irFound;
  found.Folder = KeyValue(MenuLines[found.Line + 1], KEY_DIRC);
  found.Installer = KeyValue(MenuLines[found.Line + 2], KEY_EXEC);
  return found;
}

namespace {

// An Aho-Corasick automaton over byte strings: a trie of the texts with, for each node, the
// node of its longest proper suffix that is also in the trie (Fail) and the nearest node on
// that chain that ends a text (Output). Edges are kept per node, sorted by byte, in one array.
class TTextAutomaton {
 public:
  explicit TTextAutomaton(const std::vector<std::string_view>& Sorted) {
    // Texts in sorted order make the trie in one sweep: a text shares with the one before it
    // the nodes of their common prefix and adds the rest.
    struct TEdge {
      int Parent;
      unsigned char Byte;
      int Child;
    };
    std::vector<TEdge> edges;
    FEnds.push_back(-1);
    std::vector<int> path{0};  // path[d]: the node of the previous text's first d bytes
    std::string_view previous;
    for (int t = 0; t < static_cast<int>(Sorted.size()); ++t) {
      const std::string_view text = Sorted[static_cast<std::size_t>(t)];
      std::size_t common = 0;
      while (common < text.size() && common < previous.size() && text[common] == previous[common])
        ++common;
      path.resize(common + 1);
      for (std::size_t d = common; d < text.size(); ++d) {
        const int node = static_cast<int>(FEnds.size());
        FEnds.push_back(-1);
        edges.push_back({path.back(), static_cast<unsigned char>(text[d]), node});
        path.push_back(node);
      }
      FEnds[static_cast<std::size_t>(path.back())] = t;
      previous = text;
    }
    const std::size_t nodes = FEnds.size();
    // Grouped by parent; within one parent the bytes came in ascending order.
    FFirst.assign(nodes + 1, 0);
    for (const TEdge& e : edges) ++FFirst[static_cast<std::size_t>(e.Parent) + 1];
    for (std::size_t n = 0; n < nodes; ++n) FFirst[n + 1] += FFirst[n];
    FBytes.resize(edges.size());
    FChildren.resize(edges.size());
    std::vector<int> fill(FFirst.begin(), FFirst.end() - 1);
    for (const TEdge& e : edges) {
      const int at = fill[static_cast<std::size_t>(e.Parent)]++;
      FBytes[static_cast<std::size_t>(at)] = e.Byte;
      FChildren[static_cast<std::size_t>(at)] = e.Child;
    }
    // Fail and Output, breadth first: a node's suffix is shorter, so it is done before it.
    FFail.assign(nodes, 0);
    FOutput.assign(nodes, -1);
    std::vector<int> queue{0};
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int node = queue[q];
      for (int e = FFirst[static_cast<std::size_t>(node)];
           e < FFirst[static_cast<std::size_t>(node) + 1]; ++e) {
        const int child = FChildren[static_cast<std::size_t>(e)];
        const int fail = node == 0 ? 0
                                   : Next(FFail[static_cast<std::size_t>(node)],
                                          FBytes[static_cast<std::size_t>(e)]);
        FFail[static_cast<std::size_t>(child)] = fail;
        FOutput[static_cast<std::size_t>(child)] = FEnds[static_cast<std::size_t>(fail)] >= 0
                                                       ? fail
                                                       : FOutput[static_cast<std::size_t>(fail)];
        queue.push_back(child);
      }
    }
  }

  // Calls Found with the index of every text that ends at each byte of Line, as often as it
  // occurs.
  template <class F>
  void Scan(std::string_view Line, F&& Found) const {
    int node = 0;
    for (char c : Line) {
      node = Next(node, static_cast<unsigned char>(c));
      for (int out = FEnds[static_cast<std::size_t>(node)] >= 0
                         ? node
                         : FOutput[static_cast<std::size_t>(node)];
           out >= 0; out = FOutput[static_cast<std::size_t>(out)])
        Found(FEnds[static_cast<std::size_t>(out)]);
    }
  }

 private:
  int Child(int Node, unsigned char Byte) const {
    const auto first = FBytes.begin() + FFirst[static_cast<std::size_t>(Node)];
    const auto last = FBytes.begin() + FFirst[static_cast<std::size_t>(Node) + 1];
    const auto at = std::lower_bound(first, last, Byte);
    return at != last && *at == Byte ? FChildren[static_cast<std::size_t>(at - FBytes.begin())]
                                     : -1;
  }
  int Next(int Node, unsigned char Byte) const {
    for (;;) {
      const int child = Child(Node, Byte);
      if (child >= 0) return child;
      if (Node == 0) return 0;
      Node = FFail[static_cast<std::size_t>(Node)];
    }
  }

  std::vector<int> FEnds;   // per node: the text it ends, or -1
  std::vector<int> FFirst;  // per node: its first edge; one more at the end
  std::vector<unsigned char> FBytes;
  std::vector<int> FChildren;
  std::vector<int> FFail;
  std::vector<int> FOutput;  // per node: the nearest node on its Fail chain that ends a text
};

}  // namespace

std::vector<std::vector<int>> FindLinesWithEach(const TStringList& MenuLines,
                                                const std::vector<std::string>& Texts,
                                                std::size_t MaxPerText) {
  std::vector<std::vector<int>> found(Texts.size());
  if (MaxPerText == 0) return found;
  // The automaton takes some twenty bytes per byte of text: a text longer than any real title
  // (one line of 50 MB) is looked for on its own, in the lines at least as long as it.
  constexpr std::size_t longText = 4096;
  std::vector<std::string_view> distinct;
  for (int t = 0; t < static_cast<int>(Texts.size()); ++t) {
    const std::string& text = Texts[static_cast<std::size_t>(t)];
    if (text.size() <= longText) {
      if (!text.empty()) distinct.push_back(text);
      continue;
    }
    auto& lines = found[static_cast<std::size_t>(t)];
    for (int i = 0; i < MenuLines.Count() && lines.size() < MaxPerText; ++i)
      if (MenuLines[i].size() >= text.size() && HasKey(MenuLines[i], text)) lines.push_back(i);
  }
  // Each distinct text once, sorted.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.empty()) return found;
  const TTextAutomaton automaton(distinct);
  std::vector<std::vector<int>> lines(distinct.size());
  std::vector<int> seenOn(distinct.size(), -1);  // the last line each was found on
  for (int i = 0; i < MenuLines.Count(); ++i) {
    automaton.Scan(MenuLines[i], [&](int k) {
      auto& at = lines[static_cast<std::size_t>(k)];
      if (seenOn[static_cast<std::size_t>(k)] == i || at.size() >= MaxPerText) return;
      seenOn[static_cast<std::size_t>(k)] = i;
      at.push_back(i);
    });
  }
  for (std::size_t t = 0; t < Texts.size(); ++t) {
    const std::string& text = Texts[t];
    if (text.empty() || text.size() > longText) continue;
    found[t] = lines[static_cast<std::size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), std::string_view(text)) -
        distinct.begin())];
  }
  return found;
}
