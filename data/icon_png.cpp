// Writes one of our icons as a PNG file, scaled to a square of any size by
// repeating pixels, so that the desktop's icon themes get the same pixels the
// window shows. Run at build time; needs nothing beyond the standard library.
//
//   tonebell_icon_png program|hand|question|exclamation|asterisk|application SIZE FILE

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_icon.h"
#include "platform/win/gdi.h"
#include "platform/win/standard_icons.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Names must match exactly, in lower case; any other gives nullptr, which main turns into exit
// status 2.
const std::uint32_t* iconByName(std::string_view name) {
  if (name == "program") return programIconPixels();
  if (name == "hand") return standardIconPixels(IDI_HAND);
  if (name == "question") return standardIconPixels(IDI_QUESTION);
  if (name == "exclamation") return standardIconPixels(IDI_EXCLAMATION);
  if (name == "asterisk") return standardIconPixels(IDI_ASTERISK);
  if (name == "application") return standardIconPixels(IDI_APPLICATION);
  return nullptr;
}

// CRC-32 as PNG chunks carry it: the register starts with all bits set and is inverted at the end.
// The table is built once, on the first call.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        // One step per bit, lowest bit first, which is why the polynomial is in its reflected form
        // and the shifts go right.
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

// a is 1 plus the sum of the bytes and b the sum of the successive values of a. The single byte 5
// gives a = 6, b = 6 and so 0x00060006; no bytes give 1. Reducing at each step keeps both halves
// within 16 bits.
std::uint32_t adler32(const Bytes& data) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void putBigEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// The length counts the data alone, while the checksum covers the type and the data. The type
// needs four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
  putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  // An offset, not a pointer, since the inserts below may move the vector's storage.
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: an icon is a few
// kilobytes, and no compressor is needed to make a valid file.
Bytes zlibStored(const Bytes& data) {
  Bytes out = {0x78, 0x01};
  std::size_t offset = 0;
  // The body runs once even for no data, as the stream needs a block marked last.
  do {
    // A stored block's length field has 16 bits. A 256-pixel icon makes 262400 bytes of rows: four
    // blocks of 65535 and a last one of 260.
    std::size_t length = std::min<std::size_t>(data.size() - offset, 65535);
    bool last = offset + length == data.size();
    out.push_back(last ? 1 : 0);
    // The length goes low byte first, then its complement, by which a decoder checks it.
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
               data.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < data.size());
  // The checksum is over the data before it was cut into blocks, and unlike the lengths it goes
  // high byte first.
  putBigEndian32(out, adler32(data));
  return out;
}

// Eight-bit RGBA, each row led by filter type 0.
Bytes encodePng(const std::uint32_t* pixels, int size) {
  Bytes rows;
  for (int y = 0; y < size; ++y) {
    rows.push_back(0);
    for (int x = 0; x < size; ++x) {
      // Each division rounds down to a source pixel before the row is multiplied out. With a side
      // of 32 and size 48, x = 0, 1, 2 read columns 0, 0, 1; a size below the side skips pixels.
      std::uint32_t argb = pixels[(y * kIconSide / size) * kIconSide + x * kIconSide / size];
      rows.push_back(static_cast<std::uint8_t>(argb >> 16));
      rows.push_back(static_cast<std::uint8_t>(argb >> 8));
      rows.push_back(static_cast<std::uint8_t>(argb));
      rows.push_back(static_cast<std::uint8_t>(argb >> 24));
    }
  }
  Bytes header;
  putBigEndian32(header, static_cast<std::uint32_t>(size));
  putBigEndian32(header, static_cast<std::uint32_t>(size));
  // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
  // and no interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(rows));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON SIZE FILE\n", argv[0]);
    return 2;
  }
  const std::uint32_t* pixels = iconByName(argv[1]);
  if (pixels == nullptr) {
    std::fprintf(stderr, "%s: no icon named %s\n", argv[0], argv[1]);
    return 2;
  }
  char* end = nullptr;
  long size = std::strtol(argv[2], &end, 10);
  // Trailing characters, as in "48x", are refused by the first test; an empty text converts to 0
  // and fails the second.
  if (*end != '\0' || size < 1 || size > 1024) {
    std::fprintf(stderr, "%s: the size must be 1 to 1024, not %s\n", argv[0], argv[2]);
    return 2;
  }
  Bytes png = encodePng(pixels, static_cast<int>(size));
  std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing first flushes the buffer, so the test below also sees a write that fails late.
  file.close();
  if (!file) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
