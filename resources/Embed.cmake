# Writes the resource table of the files that embedded.txt lists as a C++ source, and fails
# the build when a file is missing or a sound is not what the window expects.
#   cmake -DLIST=embedded.txt -DDIR=resources -DOUT=EmbeddedResources.cpp -P Embed.cmake

# A 32-bit little-endian value as the lower-case hex of its four bytes.
function(le32 value out)
  set(hex "")
  foreach(shift 0 8 16 24)
    math(EXPR byte "(${value} >> ${shift}) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${byte}" 2 -1 byte)
    string(LENGTH "${byte}" len)
    if(len EQUAL 1)
      set(byte "0${byte}")
    endif()
    string(APPEND hex "${byte}")
  endforeach()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# A WAVE resource is a RIFF/WAVE file of exactly two chunks, a 16-byte "fmt " and a "data":
# PCM, mono, 22050 Hz, 16 bits, holding exactly the listed number of samples.
function(check_wave file hex samples)
  math(EXPR data "${samples} * 2")
  math(EXPR riff "${data} + 36")
  le32(${riff} riff_hex)
  le32(${data} data_hex)
  # "RIFF" size "WAVE" "fmt " 16, PCM 1, 1 channel, 22050, 44100, align 2, 16 bits, "data" size
  set(expected "52494646${riff_hex}57415645666d7420100000000100010022560000")
  string(APPEND expected "44ac00000200100064617461${data_hex}")
  string(SUBSTRING "${hex}" 0 88 header)
  string(LENGTH "${hex}" length)
  math(EXPR expected_length "(44 + ${data}) * 2")
  if(NOT header STREQUAL expected OR NOT length EQUAL expected_length)
    message(FATAL_ERROR "${file}: not a 22050 Hz mono 16-bit WAVE file of exactly ${samples} samples "
                        "in two chunks; make it again with tools/make_button_sounds")
  endif()
endfunction()

file(STRINGS "${LIST}" lines REGEX "^[^#]")
set(arrays "")
set(entries "")
set(index 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(count LESS 3)
    message(FATAL_ERROR "${LIST}: a line needs a type, a name and a file: '${line}'")
  endif()
  list(GET fields 0 type)
  list(GET fields 1 name)
  list(GET fields 2 file)
  set(path "${DIR}/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path}: missing")
  endif()
  file(READ "${path}" hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "${path}: empty")
  endif()
  if(type STREQUAL "WAVE")
    if(count LESS 4)
      message(FATAL_ERROR "${LIST}: the WAVE resource ${name} needs its sample count")
    endif()
    list(GET fields 3 samples)
    check_wave("${path}" "${hex}" ${samples})
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(APPEND arrays "// ${file}\nconst unsigned char kData${index}[] = {\n    ${bytes}};\n\n")
  # A name of digits is a resource number, as in a resource script.
  if(name MATCHES "^[0-9]+$")
    string(APPEND entries "    {\"${type}\", nullptr, ${name}, kData${index}, ${size}},\n")
  else()
    string(APPEND entries "    {\"${type}\", \"${name}\", 0, kData${index}, ${size}},\n")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUT}.new" "// Made by resources/Embed.cmake from resources/embedded.txt; do not edit.

#include \"winapi/Resources.h\"

namespace {

${arrays}const TResource kEntries[] = {
${entries}};

}  // namespace

const TResourceTable& EmbeddedResources() {
  static const TResourceTable table{kEntries, sizeof kEntries / sizeof kEntries[0]};
  return table;
}
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
