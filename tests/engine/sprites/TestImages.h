#pragma once
// Real image files for texture tests: PNGs written by libpng, JPEG headers built byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace spritetest {

enum class PngKind { Rgba, Gray, Palette };

// A complete PNG of the given size with a gradient in it.
std::vector<uint8_t> pngBytes(uint32_t width, uint32_t height, PngKind kind = PngKind::Rgba);

// The segments a camera or an editor writes before the frame header (JFIF, quantisation table),
// the frame header itself (SOF0 baseline, SOF2 progressive, or another marker), a scan and the end.
std::vector<uint8_t> jpegBytes(uint16_t width, uint16_t height, uint8_t sofMarker = 0xC0);

// Writes the bytes to the path (creating its folders) and returns the path.
std::string writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::string writePng(const std::string& path, uint32_t width, uint32_t height, PngKind kind = PngKind::Rgba);

}  // namespace spritetest
