#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "winapi/WinNls.h"

namespace {

// The C library's names of the Windows code pages that documents name.
const char* IconvName(UINT CodePage) {
  switch (CodePage) {
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 1361:
      return "JOHAB";
    case 10001:
      return "SHIFT_JIS";  // Mac Japanese
    case 10002:
      return "BIG5";  // Mac Traditional Chinese
    case 10003:
      return "EUC-KR";  // Mac Korean
    case 10008:
      return "GB2312";  // Mac Simplified Chinese
    case 20932:
      return "EUC-JP";
    case 20936:
      return "GB2312";
    case 54936:
      return "GB18030";
    default:
      break;
  }
  static thread_local char name[16];
  std::snprintf(name, sizeof name, "CP%u", CodePage);
  return name;
}

struct TConverter {
  iconv_t Handle = reinterpret_cast<iconv_t>(-1);
  std::array<bool, 256> Lead{};  // bytes that need a second one
  std::mutex Lock;               // an iconv handle is used by one thread at a time
};

// One converter per code page, made on first use and kept for the life of the process (a
// worker may still convert while the program's static objects are destroyed at exit); null
// for an unknown code page.
TConverter* Converter(UINT CodePage) {
  static std::mutex lock;
  static auto& converters = *new std::unordered_map<UINT, std::unique_ptr<TConverter>>();
  std::lock_guard guard(lock);
  auto [it, added] = converters.try_emplace(CodePage);
  if (!added) return it->second.get();
  iconv_t handle = iconv_open("UTF-16LE", IconvName(CodePage));
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto converter = std::make_unique<TConverter>();
  converter->Handle = handle;
  // A lead byte is one that iconv reads as the start of an incomplete character.
  for (int b = 0x80; b < 0x100; ++b) {
    char in = static_cast<char>(b);
    char out[8];
    char* inp = &in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) &&
        errno == EINVAL)
      converter->Lead[static_cast<std::size_t>(b)] = true;
  }
  it->second = std::move(converter);
  return it->second.get();
}

}  // namespace

BOOL IsDBCSLeadByteEx(UINT CodePage, unsigned char TestChar) {
  const TConverter* converter = Converter(CodePage);
  return converter && converter->Lead[TestChar] ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  TConverter* converter = Converter(CodePage);
  if (!converter || !lpMultiByteStr || cbMultiByte <= 0 || cchWideChar < 0) return 0;
  std::lock_guard guard(converter->Lock);
  iconv(converter->Handle, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(lpMultiByteStr);
  std::size_t inLeft = static_cast<std::size_t>(cbMultiByte);
  char16_t buffer[256];
  int written = 0;
  while (inLeft > 0) {
    char* out = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(converter->Handle, &in, &inLeft, &out, &outLeft);
    const int got = static_cast<int>((sizeof buffer - outLeft) / sizeof(char16_t));
    if (cchWideChar > 0) {
      if (written + got > cchWideChar) return 0;
      std::memcpy(lpWideCharStr + written, buffer,
                  static_cast<std::size_t>(got) * sizeof(char16_t));
    }
    written += got;
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return 0;
  }
  return written;
}
