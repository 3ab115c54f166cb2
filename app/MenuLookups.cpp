#include "app/MenuLookups.h"

#include <algorithm>
#include <array>
#include <span>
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
  explicit TTextAutomaton(std::span<const std::string_view> Sorted) {
    // Texts in sorted order make the trie in one sweep: a text shares with the one before it
    // the nodes of their common prefix and adds the rest. Every array is made at its size,
    // first counted: a menu's titles make millions of nodes.
    const auto common = [&](std::size_t T) {
      if (T == 0) return std::size_t{0};
      const std::string_view text = Sorted[T], previous = Sorted[T - 1];
      std::size_t n = 0;
      while (n < text.size() && n < previous.size() && text[n] == previous[n]) ++n;
      return n;
    };
    std::size_t nodes = 1;
    for (std::size_t t = 0; t < Sorted.size(); ++t) nodes += Sorted[t].size() - common(t);
    // Each node but the root, by its number: the node it hangs from, and the byte leading to it.
    std::vector<int> parents(nodes, 0);
    std::vector<unsigned char> bytes(nodes, 0);
    FEnds.assign(nodes, -1);
    int made = 1;
    std::vector<int> path{0};  // path[d]: the node of the previous text's first d bytes
    for (std::size_t t = 0; t < Sorted.size(); ++t) {
      const std::string_view text = Sorted[t];
      path.resize(common(t) + 1);
      for (std::size_t d = path.size() - 1; d < text.size(); ++d) {
        parents[static_cast<std::size_t>(made)] = path.back();
        bytes[static_cast<std::size_t>(made)] = static_cast<unsigned char>(text[d]);
        path.push_back(made++);
      }
      FEnds[static_cast<std::size_t>(path.back())] = static_cast<int>(t);
    }
    // Grouped by parent. A node's children were made in ascending order of their bytes, so
    // taking the nodes in order keeps each group sorted.
    FFirst.assign(nodes + 1, 0);
    for (std::size_t n = 1; n < nodes; ++n) ++FFirst[static_cast<std::size_t>(parents[n]) + 1];
    for (std::size_t n = 0; n < nodes; ++n) FFirst[n + 1] += FFirst[n];
    FBytes.resize(nodes - 1);
    FChildren.resize(nodes - 1);
    {
      std::vector<int> fill(FFirst.begin(), FFirst.end() - 1);
      for (std::size_t n = 1; n < nodes; ++n) {
        const int at = fill[static_cast<std::size_t>(parents[n])]++;
        FBytes[static_cast<std::size_t>(at)] = bytes[n];
        FChildren[static_cast<std::size_t>(at)] = static_cast<int>(n);
      }
    }
    std::vector<int>().swap(parents);
    std::vector<unsigned char>().swap(bytes);
    // The root's step for every byte, at hand: most bytes of a line lead back to it.
    for (int b = 0; b < 256; ++b)
      FRoot[static_cast<std::size_t>(b)] = std::max(Child(0, static_cast<unsigned char>(b)), 0);
    // Fail and Output, breadth first: a node's suffix is shorter, so it is done before it.
    FFail.assign(nodes, 0);
    FOutput.assign(nodes, -1);
    std::vector<int> queue{0};
    queue.reserve(nodes);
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

  // Calls Found(Text, End) for every text that ends at each byte of Line, as often as it
  // occurs: its index, and the position after that byte.
  template <class F>
  void Scan(std::string_view Line, F&& Found) const {
    int node = 0;
    for (std::size_t at = 0; at < Line.size(); ++at) {
      node = Next(node, static_cast<unsigned char>(Line[at]));
      for (int out = FEnds[static_cast<std::size_t>(node)] >= 0
                         ? node
                         : FOutput[static_cast<std::size_t>(node)];
           out >= 0; out = FOutput[static_cast<std::size_t>(out)])
        Found(FEnds[static_cast<std::size_t>(out)], at + 1);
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
    while (Node != 0) {
      const int child = Child(Node, Byte);
      if (child >= 0) return child;
      Node = FFail[static_cast<std::size_t>(Node)];
    }
    return FRoot[Byte];
  }

  std::vector<int> FEnds;   // per node: the text it ends, or -1
  std::vector<int> FFirst;  // per node: its first edge; one more at the end
  std::vector<unsigned char> FBytes;
  std::vector<int> FChildren;
  std::vector<int> FFail;
  std::vector<int> FOutput;      // per node: the nearest node on its Fail chain that ends a text
  std::array<int, 256> FRoot{};  // the root's child for each byte, or the root itself
};

// The places of one text in the lines, by a rolling hash (Rabin-Karp, modulo the prime
// 2^61 - 1) checked byte for byte where it matches: linear time, constant memory, for a text
// too long for an automaton.
void ScanForLongText(const TStringList& MenuLines, int Index, std::string_view Text,
                     const TTextFound& Found) {
  constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;
  constexpr std::uint64_t kBase = 1000003;
  // A * B modulo the prime, both below it, in halves of 31 bits.
  const auto multiply = [](std::uint64_t A, std::uint64_t B) {
    constexpr std::uint64_t low31 = (std::uint64_t{1} << 31) - 1,
                            low30 = (std::uint64_t{1} << 30) - 1;
    const std::uint64_t au = A >> 31, ad = A & low31, bu = B >> 31, bd = B & low31;
    const std::uint64_t mid = ad * bu + au * bd;
    const std::uint64_t sum = 2 * au * bu + (mid >> 30) + ((mid & low30) << 31) + ad * bd;
    const std::uint64_t folded = (sum >> 61) + (sum & kPrime);
    return folded >= kPrime ? folded - kPrime : folded;
  };
  const auto add = [](std::uint64_t A, std::uint64_t B) {
    const std::uint64_t sum = A + B;
    return sum >= kPrime ? sum - kPrime : sum;
  };
  const std::size_t m = Text.size();
  std::uint64_t wanted = 0, power = 1;  // the text's hash; kBase^(m-1)
  for (std::size_t i = 0; i < m; ++i) {
    wanted = add(multiply(wanted, kBase), static_cast<unsigned char>(Text[i]));
    if (i > 0) power = multiply(power, kBase);
  }
  for (int i = 0; i < MenuLines.Count(); ++i) {
    const std::string_view line = MenuLines[i];
    if (line.size() < m) continue;
    std::uint64_t hash = 0;
    for (std::size_t k = 0; k < m; ++k)
      hash = add(multiply(hash, kBase), static_cast<unsigned char>(line[k]));
    for (std::size_t at = 0;; ++at) {
      if (hash == wanted && line.compare(at, m, Text) == 0 && !Found(Index, i, at + m)) break;
      if (at + m >= line.size()) break;
      const std::uint64_t out = multiply(static_cast<unsigned char>(line[at]), power);
      hash =
          add(multiply(add(hash, kPrime - out), kBase), static_cast<unsigned char>(line[at + m]));
    }
  }
}

}  // namespace

void ScanForTexts(const TStringList& MenuLines, const std::vector<std::string_view>& Texts,
                  std::size_t MaxNodes, const TTextFound& Found) {
  // Groups of neighbours in sorted order: a text adds to the trie the bytes that follow what
  // it shares with the one before it.
  std::size_t first = 0;
  while (first < Texts.size()) {
    if (Texts[first].size() > MaxNodes) {
      ScanForLongText(MenuLines, static_cast<int>(first), Texts[first], Found);
      ++first;
      continue;
    }
    std::size_t last = first + 1, nodes = Texts[first].size(), shortest = Texts[first].size();
    for (; last < Texts.size(); ++last) {
      const std::string_view text = Texts[last], previous = Texts[last - 1];
      if (text.size() > MaxNodes) break;
      std::size_t common = 0;
      while (common < text.size() && common < previous.size() && text[common] == previous[common])
        ++common;
      if (nodes + (text.size() - common) > MaxNodes) break;
      nodes += text.size() - common;
      shortest = std::min(shortest, text.size());
    }
    const std::span<const std::string_view> group(Texts.data() + first, last - first);
    const TTextAutomaton automaton(group);
    const int offset = static_cast<int>(first);
    // Per text of the group: the line whose places Found has declined.
    std::vector<int> declined(group.size(), -1);
    for (int i = 0; i < MenuLines.Count(); ++i) {
      const std::string_view line = MenuLines[i];
      if (line.size() < shortest) continue;
      automaton.Scan(line, [&](int k, std::size_t At) {
        int& no = declined[static_cast<std::size_t>(k)];
        if (no == i) return;
        if (!Found(offset + k, i, At)) no = i;
      });
    }
    first = last;
  }
}

std::vector<std::vector<int>> FindLinesWithEach(const TStringList& MenuLines,
                                                const std::vector<std::string>& Texts,
                                                std::size_t MaxPerText, std::size_t MaxNodes) {
  std::vector<std::vector<int>> found(Texts.size());
  if (MaxPerText == 0) return found;
  // Each distinct text once, sorted.
  std::vector<std::string_view> distinct;
  for (const std::string& text : Texts)
    if (!text.empty()) distinct.push_back(text);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.empty()) return found;
  std::vector<std::vector<int>> lines(distinct.size());
  ScanForTexts(MenuLines, distinct, MaxNodes, [&](int k, int i, std::size_t) {
    auto& at = lines[static_cast<std::size_t>(k)];
    if (at.size() < MaxPerText && (at.empty() || at.back() != i)) at.push_back(i);
    return false;  // once in a line is enough
  });
  for (std::size_t t = 0; t < Texts.size(); ++t) {
    const std::string& text = Texts[t];
    if (text.empty()) continue;
    found[t] = lines[static_cast<std::size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), std::string_view(text)) -
        distinct.begin())];
  }
  return found;
}
