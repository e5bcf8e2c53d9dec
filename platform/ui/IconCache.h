#pragma once
// The list of a theme's pictures that the desktop's icon cache tool writes
// beside the theme's folders ("icon-theme.cache"): for each name, the folders
// holding a picture of it and in which formats. A start looks its command
// pictures up in it instead of probing every folder of the theme for each.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IconCache {
 public:
  IconCache() = default;
  ~IconCache() { Counted(); }
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;
  enum Format : uint16_t { kDrawing = 2, kBitmap = 4 };
  // The cache of a theme's root folder, read once; none where there is no
  // usable one: missing, not read well (Open), or older than the root or one
  // of the listed folders (a picture added or removed since would be missed).
  static std::unique_ptr<IconCache> Read(const std::filesystem::path& root,
                                         const std::vector<std::filesystem::path>& folders);
  // Whether the root's cache is a regular file no older than the root and
  // each of the listed folders.
  static bool Current(const std::filesystem::path& root, const std::vector<std::filesystem::path>& folders);
  // What lies at the root's cache path.
  enum class Found { kNone, kSound, kDamaged };
  // The cache at the root's cache path as its bytes read, however old; *found
  // (when given) says whether there is none there (nothing the user may read),
  // a sound one, or a damaged one: no regular file (a named pipe is not
  // waited on) or one that does not read well (FromBytes).
  static std::unique_ptr<IconCache> Open(const std::filesystem::path& root, Found* found = nullptr);
  // The cache of the file's bytes; none where it does not read well (cut
  // short, of another version, a chain of names that loops or leaves the
  // file, a folder's name that does not end, more than kMostFolders folders,
  // larger than kMostBytes, a last byte that is not 0: a name may run to it).
  static std::unique_ptr<IconCache> FromBytes(std::vector<char> bytes);
  // Whether the folder (its path below the root, "16x16/actions") holds a
  // picture of the name in the format; false where the cache does not read well.
  bool Holds(const std::string& folder, const std::string& name, Format format) const;
  // The bytes of caches looked at so far by every cache of the program
  // (reading, looking up): a damaged cache costs no more than its size.
  static uint64_t BytesWalked();
  // A cache of more is not read: the largest themes' take under 3 MiB, and a
  // start reads and walks the cache of each theme it looks pictures up in.
  static constexpr uint64_t kMostBytes = 8u << 20;
  // Neither a name nor a folder of a picture is longer.
  static constexpr size_t kLongestName = 1024;
  // No theme has more folders; each folder named is looked at by whoever
  // reads the cache.
  static constexpr uint32_t kMostFolders = 4096;

 private:
  // The folders (their indices) holding pictures of the name, with their formats.
  std::vector<std::pair<uint32_t, uint32_t>> Images(const std::string& name) const;
  // Whether every chain of names ends within the file and each name's list
  // of pictures lies within it; counts the names.
  bool ChainsEnd();
  // Whether the name stands at the offset, ended.
  bool IsNameAt(uint32_t at, const std::string& name) const;
  uint32_t U16(uint32_t at) const;
  uint32_t U32(uint32_t at) const { return U16(at) << 16 | U16(at + 2); }
  std::string_view Str(uint32_t at) const;
  // Adds the bytes looked at since to those of every cache.
  void Counted() const;
  std::vector<char> m_data;
  std::map<std::string, uint32_t, std::less<>> m_dirs;
  mutable bool m_bValid = true;   // no read went past the end
  mutable uint64_t m_nWalked = 0;   // the bytes looked at, not yet counted
  uint64_t m_nEntries = 0;   // the names of all chains
  // The last name asked for: it is asked of every folder in turn.
  mutable std::string m_lastName;
  mutable std::vector<std::pair<uint32_t, uint32_t>> m_lastImages;
};
