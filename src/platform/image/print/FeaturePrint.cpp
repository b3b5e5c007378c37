#include "platform/image/print/FeaturePrint.h"

#include "platform/image/pixels/MatBitmap.h"
#include "platform/image/print/PageLayout.h"
#include "platform/image/pixels/ThumbnailGrid.h"

#include <opencv2/core.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kelvo::platform {

namespace {

// Low-frequency DCT coefficients of the lightness grid: u, v < Band, no DC.
constexpr int Band = 8;
constexpr int ShapeSize = Band * Band - 1;
// Colour layout: mean CIELAB colour on a Cells x Cells grid; texture: how
// much detail each of those cells holds, and the whole image's level of it.
constexpr int Cells = 4;
constexpr int LayoutSize = Cells * Cells * 3;
constexpr int TextureSize = Cells * Cells;
constexpr int PrintSize = ShapeSize + LayoutSize + TextureSize + 1;
// Padded with zeros to whole SIMD vectors.
constexpr int StoredSize = (PrintSize + 3) / 4 * 4;

// Calibrated on near-identical groups against other photos (bench/photo_prints):
// a layout difference of LayoutScale Lab units, a texture difference of
// TextureScale (both RMS over the cells) and a difference of TextureLevelScale
// in the level of detail weigh as much as a unit of shape distance.
// Near-identical shots end near 0.67 of joint distance (0.75 for two burst
// copies compared with each other) and other photos begin near 0.92; RawEdge,
// between the two, becomes the grouping edge 0.32.
constexpr double LayoutScale = 12.0;
constexpr double TextureScale = 0.85;
constexpr double TextureLevelScale = 0.5;
constexpr double RawEdge = 0.82;
constexpr double Edge = 0.32;
// Two captures of windows of other shapes are other captures, however alike
// one program's windows look: a copy of a capture keeps its shape. Allowed:
// the rounding of a thumbnail's side, and a little more.
constexpr double ScreenShapes = 0.02;

// Three cues, each blind where another sees. The shape (where light and dark
// lie, normalised so that exposure does not move it) tells apart scenes of one
// palette; the colour layout (lightness relative to the image's mean, and hue)
// scenes of one composition; the texture (where the detail is, on a log scale,
// and how much there is) a patterned object moved in front of a plain one of
// the same brightness, and a page of print from a dark, nearly plain picture.
// All are stored in one scaled vector, so a distance is a single Euclidean
// norm. A page of print or a screen also keeps its layout of words, which the
// grid sees as an even grey: two near-identical pictures are told apart by it
// when one of them is plainly a page. A page OCR read keeps what it says too:
// two pages whose titles or figures plainly differ are never copies.
class PhotoPrint final : public FeaturePrint {
public:
    alignas(16) std::array<float, StoredSize> features{};
    std::unique_ptr<const PageLayout> page;
    PageText text;
    // A screen capture's shape, the log of its width over its height; none
    // for other pictures.
    std::optional<double> screenShape;

    // Called (images x groups) times in a scan: a type check by identity
    // (the class is final) and four lanes at a time; the texts and layouts of
    // two pages are compared only for a pair already under the edge.
    std::optional<double> distance(const FeaturePrint& other) const override { return compare(other, true); }
    std::optional<double> quickDistance(const FeaturePrint& other) const override { return compare(other, false); }

private:
    std::optional<double> compare(const FeaturePrint& other, bool readFurther) const {
        if (typeid(other) != typeid(PhotoPrint))
            return std::nullopt;
        const auto& that = static_cast<const PhotoPrint&>(other);
        float sum = 0;
        int i = 0;
#if CV_SIMD128
        cv::v_float32x4 acc = cv::v_setzero_f32();
        for (; i < StoredSize; i += 4) {
            cv::v_float32x4 d = cv::v_load_aligned(&features[i]) - cv::v_load_aligned(&that.features[i]);
            acc = cv::v_muladd(d, d, acc);
        }
        sum = cv::v_reduce_sum(acc);
#endif
        for (; i < StoredSize; ++i) {
            float d = features[i] - that.features[i];
            sum += d * d;
        }
        const double d = Edge / RawEdge * std::sqrt(double(sum));
        if (d >= Edge)
            return d;
        if (text.contradicts(that.text))
            return std::max(d, Edge);
        if (screenShape && that.screenShape && std::abs(*screenShape - *that.screenShape) > ScreenShapes)
            return std::max(d, Edge);
        const double laidOut = page && that.page ? std::max(d, Edge * page->mismatch(*that.page)) : d;
        // Last, as it may read rows of both pages: two receipts of one shop
        // that still pass for one.
        if (readFurther && laidOut < Edge && text.contradictsReadFurther(that.text))
            return Edge;
        return laidOut;
    }
};

// OpenCV fills its CIELAB tables on first use without a lock, so threads that
// convert at the same moment could read them half made: fill them once here,
// guarded by a function-local static.
void prepareLab() {
    static const bool ready = [] {
        cv::Mat pixel(1, 1, CV_32FC3, cv::Scalar(0.5, 0.5, 0.5)), lab;
        cv::cvtColor(pixel, lab, cv::COLOR_RGB2Lab);
        return true;
    }();
    (void)ready;
}

bool wellFormed(const Bitmap& b) {
    if (b.empty() || (b.channels != 1 && b.channels != 3))
        return false;
    return b.pixels.size() >= static_cast<std::size_t>(b.width) * b.height * b.channels;
}

} // namespace

std::shared_ptr<const FeaturePrint> makeFeaturePrint(const Bitmap& thumbnail, PageText text, bool screen) {
    if (!wellFormed(thumbnail))
        return nullptr;
    prepareLab();
    std::vector<float> cells = cellMeans(thumbnail);
    cv::Mat rgb(GridSize, GridSize, CV_32FC3, cells.data());
    cv::Mat lab;
    cv::cvtColor(rgb, lab, cv::COLOR_RGB2Lab);  // L 0..100, a and b about -100..100

    auto print = std::make_shared<PhotoPrint>();
    auto& f = print->features;

    cv::Mat lightness;
    cv::extractChannel(lab, lightness, 0);
    cv::Mat spectrum;
    cv::dct(lightness, spectrum);
    double norm = 0;
    int k = 0;
    for (int v = 0; v < Band; ++v)
        for (int u = 0; u < Band; ++u) {
            if (u == 0 && v == 0)
                continue;
            float c = spectrum.at<float>(v, u);
            f[k++] = c;
            norm += double(c) * c;
        }
    if (norm > 1e-9) {
        float inv = float(1.0 / std::sqrt(norm));
        for (int i = 0; i < ShapeSize; ++i)
            f[i] *= inv;
    }

    // Cell means of the Lab grid; the lightness relative to the whole image's
    // mean so that a brighter exposure moves no cell. The scale turns the sum
    // of squares over the cells into (RMS / LayoutScale) squared.
    const double meanL = cv::mean(lightness)[0];
    const float scale = float(1.0 / (LayoutScale * std::sqrt(double(LayoutSize))));
    constexpr int Span = GridSize / Cells;
    for (int cy = 0; cy < Cells; ++cy)
        for (int cx = 0; cx < Cells; ++cx) {
            cv::Scalar m = cv::mean(lab(cv::Rect(cx * Span, cy * Span, Span, Span)));
            f[k++] = float(m[0] - meanL) * scale;
            f[k++] = float(m[1]) * scale;
            f[k++] = float(m[2]) * scale;
        }

    // Texture: mean central-difference gradient of the lightness per cell.
    std::array<float, TextureSize> texture{};
    for (int y = 1; y < GridSize - 1; ++y)
        for (int x = 1; x < GridSize - 1; ++x) {
            float g = std::abs(lightness.at<float>(y, x + 1) - lightness.at<float>(y, x - 1)) +
                      std::abs(lightness.at<float>(y + 1, x) - lightness.at<float>(y - 1, x));
            texture[(y / Span) * Cells + x / Span] += g;
        }
    float meanLog = 0;
    for (float& t : texture) {
        t = std::log1p(t / (Span * Span));
        meanLog += t / TextureSize;
    }
    const float textureScale = float(1.0 / (TextureScale * std::sqrt(double(TextureSize))));
    for (float t : texture)
        f[k++] = (t - meanLog) * textureScale;
    f[k++] = float(meanLog / TextureLevelScale);

    print->text = std::move(text);
    if (screen)
        print->screenShape = std::log(double(thumbnail.width) / thumbnail.height);
    if (auto layout = PageLayout::of(greyOf(thumbnail)))
        print->page = std::make_unique<const PageLayout>(std::move(*layout));
    return print;
}

} // namespace kelvo::platform
