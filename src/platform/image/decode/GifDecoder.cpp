/*
 * Turns the first image of a GIF into an RGB matrix the size of its logical screen. giflib pulls
 * its bytes through a callback that serves them from a chunk buffer, while the decoder walks the
 * records in file order and remembers the latest transparent index until an image arrives. The
 * screen size is checked and its memory reserved before the canvas is allocated; the image's lines
 * are then painted over the background.
 */
#include "platform/image/decode/GifDecoder.h"

#include "platform/image/decode/DecodeBudget.h"
#include "platform/image/decode/ImageLimits.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo::platform::image {

namespace {

// giflib reads a few bytes at a time (each data block is at most 255): the
// file is read by offset in larger chunks and handed over from them.
struct FileReader {
    const ImageInput* input;
    std::uint64_t at = 0;  // of the chunk's start in the file
    std::vector<std::uint8_t> chunk;
    std::size_t used = 0;
};

constexpr std::size_t kChunkBytes = 64 * 1024;

// A request can span chunks: with 100 bytes left and 255 wanted, 100 are copied, the next chunk is
// loaded and 155 follow. At the end of the file the count comes back short, which giflib takes as
// a read error.
int readFromFile(GifFileType* gif, GifByteType* out, int size) {
    auto* r = static_cast<FileReader*>(gif->UserData);
    std::size_t wanted = static_cast<std::size_t>(std::max(size, 0)), given = 0;
    while (given < wanted) {
        if (r->used == r->chunk.size()) {
            r->at += r->chunk.size();
            r->chunk = r->input->read(r->at, kChunkBytes);
            r->used = 0;
            if (r->chunk.empty()) break;
        }
        const std::size_t n = std::min(wanted - given, r->chunk.size() - r->used);
        std::copy_n(r->chunk.data() + r->used, n, out + given);
        r->used += n;
        given += n;
    }
    return static_cast<int>(given);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The transparent index of a graphic control extension, or -1.
int transparentIndex(const GifByteType* ext) {
    // ext[0] is the block's length, so ext[4] is read only when at least four bytes follow; bit 0
    // of ext[1] says whether the index applies. Bytes 4, 1, 0, 0, 7 give 7.
    if (ext && ext[0] >= 4 && (ext[1] & 0x01)) return ext[4];
    return -1;
}

} // namespace

// Pass an empty hold: the new reservation is made before the assignment releases an old one, so
// this thread could end up waiting for itself.
std::optional<cv::Mat> decodeGifFirstFrame(const ImageInput& input, DecodeBudget::Hold& hold) {
    FileReader reader;
    reader.input = &input;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromFile, &error));
    if (!gif) return std::nullopt;
    const int screenW = gif->SWidth, screenH = gif->SHeight;
    if (screenW <= 0 || screenH <= 0 || !withinPixelLimit(std::uint64_t(screenW), std::uint64_t(screenH)))
        return std::nullopt;
    hold = decodeBudget().reserve(std::uint64_t(screenW) * std::uint64_t(screenH) * 3 + kDecodeOverheadBytes);

    cv::Scalar background(255, 255, 255);
    // Without a global palette, or with an index past its end, the background stays white.
    if (const ColorMapObject* map = gif->SColorMap; map && gif->SBackGroundColor < map->ColorCount) {
        const GifColorType& c = map->Colors[gif->SBackGroundColor];
        background = cv::Scalar(c.Red, c.Green, c.Blue);
    }
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE) return std::nullopt;  // no frame at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndex(ext);
            // The remaining sub-blocks must be drained, or the next record would be looked for in
            // the middle of this one.
            while (ext)
                if (DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) return std::nullopt;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
        const GifImageDesc& desc = gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width <= 0 || desc.Height <= 0 ||
            !withinPixelLimit(std::uint64_t(desc.Width), std::uint64_t(desc.Height)))
            return std::nullopt;

        cv::Mat screen(screenH, screenW, CV_8UC3, background);
        std::vector<GifByteType> line(static_cast<std::size_t>(desc.Width));
        // Interlaced frames store rows in four passes.
        static constexpr int passStart[] = {0, 4, 2, 1}, passStep[] = {8, 8, 4, 2};
        // For 10 rows the interlaced passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
        // and 9.
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            int start = desc.Interlace ? passStart[pass] : 0, step = desc.Interlace ? passStep[pass] : 1;
            for (int row = start; row < desc.Height; row += step) {
                // Lines come from one compressed stream, so a row outside the screen is still
                // decoded before it is skipped.
                if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR) return std::nullopt;
                int y = desc.Top + row;
                if (y < 0 || y >= screenH) continue;
                auto* out = screen.ptr<std::uint8_t>(y);
                for (int col = 0; col < desc.Width; ++col) {
                    int x = desc.Left + col, index = line[static_cast<std::size_t>(col)];
                    if (x < 0 || x >= screenW || index == transparent || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    out[3 * x] = c.Red;
                    out[3 * x + 1] = c.Green;
                    out[3 * x + 2] = c.Blue;
                }
            }
        }
        return screen;
    }
}

} // namespace kelvo::platform::image
