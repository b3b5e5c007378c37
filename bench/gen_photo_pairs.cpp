// Generates the calibration set of the photo feature print: groups of
// near-identical shots (one source photo re-encoded, resized, cropped, exposed
// differently, burst-like copies with a small camera move and a moving
// subject, and real frames a moment apart) and single photos of other scenes,
// many of them of the same kind (one chessboard in other poses, the two halves
// of a wallpaper, wallpapers of one design in other colours). Sources are
// Debian's opencv-doc sample pictures and videos and
// plasma-workspace-wallpapers. Deterministic.
//
// Usage: gen_photo_pairs <new or empty folder>
// Writes JPEG files and <folder>/manifest.tsv with one line per image:
// <path relative to folder> TAB photo (blurry for a shot out of focus) TAB
// <group>; members of one near-identical group share the group, every other
// image has its own.
#include "SplitMix.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* OpenCvData = "/usr/share/doc/opencv-doc/examples/data";
constexpr const char* Wallpapers = "/usr/share/wallpapers";
constexpr int MaxSide = 2400;  // camera-like sizes without slowing the bench down

using kelvo::bench::mix;
using kelvo::bench::Rng;

std::uint64_t seedOf(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// One source: a stem for the file names and the picture(s). Several pictures
// share a group when they are real shots a moment apart. A wallpaper gives
// two sources, its left and its right half: two views of one kind of scene.
// A video gives the frames listed, shots a moment apart.
enum class Part { Whole, LeftHalf, RightHalf };
struct Source {
    std::string stem;
    std::vector<fs::path> files;
    Part part = Part::Whole;
    std::vector<int> frames;
    const char* kind = "photo";  // the manifest's kind of every picture made from it
};

std::string root;
std::ofstream manifest;
int written = 0;

void write(const cv::Mat& img, const std::string& name, const std::string& group, const char* kind, int quality) {
    std::string file = name + ".jpg";
    if (!cv::imwrite(root + "/" + file, img, {cv::IMWRITE_JPEG_QUALITY, quality})) {
        std::fprintf(stderr, "gen_photo_pairs: cannot write %s\n", file.c_str());
        std::exit(1);
    }
    manifest << file << "\t" << kind << "\t" << group << "\n";
    ++written;
}

cv::Mat reencode(const cv::Mat& img, int quality) {
    std::vector<unsigned char> buf;
    cv::imencode(".jpg", img, buf, {cv::IMWRITE_JPEG_QUALITY, quality});
    return cv::imdecode(buf, cv::IMREAD_COLOR);
}

cv::Mat exposure(const cv::Mat& img, double gain) {
    cv::Mat out;
    img.convertTo(out, -1, gain, 0);
    return out;
}

cv::Mat gamma(const cv::Mat& img, double g) {
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<unsigned char>(i) = cv::saturate_cast<unsigned char>(255.0 * std::pow(i / 255.0, g));
    cv::Mat out;
    cv::LUT(img, lut, out);
    return out;
}

// Cuts 3 to 5 % of each dimension, split unevenly between the two sides.
cv::Mat crop(const cv::Mat& img, Rng& rng) {
    double fx = rng.uniform(0.03, 0.05), fy = rng.uniform(0.03, 0.05);
    double sx = rng.uniform(0, 1), sy = rng.uniform(0, 1);
    int left = int(img.cols * fx * sx), top = int(img.rows * fy * sy);
    int w = img.cols - int(img.cols * fx), h = img.rows - int(img.rows * fy);
    return img(cv::Rect(left, top, w, h)).clone();
}

// The camera moved a little between two shots: a turn of up to 1.5 degrees,
// a shift of up to 2.5 % and a zoom that hides the borders, with the exposure
// a few per cent off.
cv::Mat cameraMove(const cv::Mat& img, Rng& rng) {
    double angle = rng.uniform(-1.5, 1.5);
    double dx = rng.uniform(-0.025, 0.025) * img.cols, dy = rng.uniform(-0.025, 0.025) * img.rows;
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(img.cols / 2.0f, img.rows / 2.0f), angle, 1.06);
    m.at<double>(0, 2) += dx;
    m.at<double>(1, 2) += dy;
    cv::Mat out;
    cv::warpAffine(img, out, m, img.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT);
    return exposure(out, rng.uniform(0.95, 1.05));
}

// A subject moved: a patch of 12 to 20 % of each side is pasted again 4 to 8 %
// of the width away from where it was.
cv::Mat movingSubject(const cv::Mat& img, Rng& rng) {
    cv::Mat out = cameraMove(img, rng);
    int w = int(img.cols * rng.uniform(0.12, 0.2)), h = int(img.rows * rng.uniform(0.12, 0.2));
    int x = int(rng.uniform(0.1, 0.9) * (img.cols - w)), y = int(rng.uniform(0.1, 0.9) * (img.rows - h));
    int step = int(img.cols * rng.uniform(0.04, 0.08) * rng.sign());
    int nx = std::clamp(x + step, 0, img.cols - w);
    int ny = std::clamp(y + int(step * rng.uniform(-0.5, 0.5)), 0, img.rows - h);
    cv::Mat patch = out(cv::Rect(x, y, w, h)).clone();
    patch.copyTo(out(cv::Rect(nx, ny, w, h)));
    return out;
}

cv::Mat load(const fs::path& file, Part part) {
    cv::Mat img = cv::imread(file.string(), cv::IMREAD_COLOR);
    if (img.empty())
        return img;
    if (part != Part::Whole)
        img = img(cv::Rect(part == Part::LeftHalf ? 0 : img.cols / 2, 0, img.cols / 2, img.rows)).clone();
    int side = std::max(img.cols, img.rows);
    if (side > MaxSide) {
        double s = double(MaxSide) / side;
        cv::resize(img, img, cv::Size(), s, s, cv::INTER_AREA);
    }
    return img;
}

constexpr int VariantKinds = 7;
const char* const VariantNames[VariantKinds] = {"q60", "half", "crop", "bright", "gamma", "burst", "move"};

cv::Mat variant(const cv::Mat& img, int kind, Rng& rng) {
    switch (kind) {
    case 0: return reencode(img, 60);
    case 1: {
        cv::Mat out;
        cv::resize(img, out, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
        return out;
    }
    case 2: return crop(img, rng);
    case 3: return exposure(img, 1.0 + rng.sign() * rng.uniform(0.10, 0.15));
    case 4: return gamma(img, rng.sign() > 0 ? rng.uniform(1.10, 1.15) : rng.uniform(0.87, 0.91));
    case 5: return cameraMove(img, rng);
    default: return movingSubject(img, rng);
    }
}

// Every third source of one picture stays a single photo; the others, and
// every source of several shots, get three variants of their first shot, the
// kinds taken in turn so that each kind occurs as often as the others.
void emit(const Source& src, int index, int& nextKind) {
    std::vector<cv::Mat> shots;
    if (!src.frames.empty()) {
        cv::VideoCapture video(src.files.front().string());
        cv::Mat frame;
        for (int n = 0; video.read(frame) && shots.size() < src.frames.size(); ++n)
            if (n == src.frames[shots.size()])
                shots.push_back(frame.clone());
        if (shots.size() < src.frames.size()) {
            std::fprintf(stderr, "gen_photo_pairs: skipping %s\n", src.files.front().c_str());
            return;
        }
    }
    for (const auto& f : src.frames.empty() ? src.files : std::vector<fs::path>{}) {
        cv::Mat img = load(f, src.part);
        if (img.empty() || std::max(img.cols, img.rows) < 200) {
            std::fprintf(stderr, "gen_photo_pairs: skipping %s\n", f.c_str());
            return;
        }
        shots.push_back(img);
    }
    std::string group = "photo-" + src.stem;
    for (std::size_t i = 0; i < shots.size(); ++i)
        write(shots[i], "ph-" + src.stem + (shots.size() > 1 ? "-shot" + std::to_string(i + 1) : ""), group, src.kind, 95);
    if (shots.size() == 1 && index % 3 == 2)
        return;
    Rng rng{seedOf(src.stem)};
    for (int n = 0; n < 3; ++n) {
        int kind = nextKind++ % VariantKinds;
        write(variant(shots[0], kind, rng), "ph-" + src.stem + "-" + VariantNames[kind], group, src.kind, 92);
    }
}

std::vector<Source> sources() {
    std::vector<Source> out;
    // Photos and pictures of the OpenCV samples. Left out: drawings of a few
    // shapes on white, tiny templates, and the second view of stereo or
    // viewpoint pairs, which are neither the same shot nor another scene.
    const char* singles[] = {
        "Blender_Suzanne1.jpg", "HappyFish.jpg", "LinuxLogo.jpg", "WindowsLogo.jpg", "aero1.jpg", "aloeL.jpg",
        "apple.jpg", "baboon.jpg", "blox.jpg", "board.jpg", "building.jpg", "butterfly.jpg", "fruits.jpg",
        "home.jpg", "left.jpg", "leuvenA.jpg", "licenseplate_motion.jpg", "messi5.jpg", "orange.jpg",
        "pca_test1.jpg", "squirrel_cls.jpg", "starry_night.jpg", "stuff.jpg", "text_defocus.jpg", "box.png",
        "box_in_scene.png", "cards.png", "chessboard.png", "chicky_512.png", "graf1.png", "imageTextN.png",
        "smarties.png", "sudoku.png", "notes.png", "detect_blob.png",
        "ela_original.jpg",
        // One chessboard held in clearly different poses in one room; the
        // poses between them are a moving subject more than another shot.
        "left01.jpg", "left03.jpg", "left06.jpg", "left12.jpg"};
    for (const char* name : singles) {
        fs::path p = fs::path(OpenCvData) / name;
        if (fs::exists(p))
            out.push_back({"ocv-" + p.stem().string(), {p}, Part::Whole, {}});
    }
    // A page photographed out of focus: it and its copies are blurry shots.
    for (Source& s : out)
        if (s.stem == "ocv-text_defocus")
            s.kind = "blurry";
    // Frames a moment apart.
    const std::pair<const char*, std::vector<const char*>> bursts[] = {
        {"basketball", {"basketball1.png", "basketball2.png"}},
        {"rubberwhale", {"rubberwhale1.png", "rubberwhale2.png"}}};
    for (const auto& [stem, names] : bursts) {
        Source s{std::string("ocv-") + stem, {}, Part::Whole, {}};
        for (const char* n : names)
            s.files.push_back(fs::path(OpenCvData) / n);
        if (std::all_of(s.files.begin(), s.files.end(), [](const fs::path& p) { return fs::exists(p); }))
            out.push_back(s);
    }
    // Video frames a third of a second apart: walkers before a still camera,
    // an animated film's moving camera, a tree in the wind.
    const std::pair<const char*, std::vector<int>> videos[] = {
        {"vtest.avi", {300, 303, 306}}, {"Megamind.avi", {100, 108, 116}}, {"tree.avi", {20, 25, 30}}};
    for (const auto& [name, frames] : videos) {
        fs::path p = fs::path(OpenCvData) / name;
        if (fs::exists(p))
            out.push_back({"ocv-" + p.stem().string(), {p}, Part::Whole, frames});
    }
    // Wallpapers: the halves of the largest landscape picture of each, and of
    // the dark companions some have (the same design in other colours).
    std::vector<fs::path> dirs;
    if (fs::is_directory(Wallpapers))
        for (const auto& e : fs::directory_iterator(Wallpapers))
            dirs.push_back(e.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& dir : dirs) {
        for (const char* sub : {"images", "images_dark"}) {
            fs::path imgs = dir / "contents" / sub;
            if (!fs::is_directory(imgs))
                continue;
            fs::path best;
            long bestArea = 0;
            for (const auto& e : fs::directory_iterator(imgs)) {
                int w = 0, h = 0;
                if (std::sscanf(e.path().stem().c_str(), "%dx%d", &w, &h) == 2 && w > h && long(w) * h > bestArea) {
                    bestArea = long(w) * h;
                    best = e.path();
                }
            }
            if (best.empty())
                continue;
            std::string stem = "wp-" + dir.filename().string() + (std::string(sub) == "images" ? "" : "-dark");
            out.push_back({stem + "-left", {best}, Part::LeftHalf, {}});
            out.push_back({stem + "-right", {best}, Part::RightHalf, {}});
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_photo_pairs <new or empty folder>\n");
        return 2;
    }
    root = argv[1];
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(root) || !fs::is_empty(root)) {
        std::fprintf(stderr, "gen_photo_pairs: %s must be a new or empty folder\n", root.c_str());
        return 1;
    }
    manifest.open(root + "/manifest.tsv");
    auto list = sources();
    if (list.empty()) {
        std::fprintf(stderr, "gen_photo_pairs: no source pictures (install opencv-doc and plasma-workspace-wallpapers)\n");
        return 1;
    }
    int nextKind = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        emit(list[i], int(i), nextKind);
    std::printf("%d images from %zu sources in %s\n", written, list.size(), root.c_str());
    return 0;
}
