#pragma once
// Image services and feature prints scripted per path, standing in for the
// real decoding and analysis, so the photo analyser's own rules can be tried
// on pictures that need not exist.
#include "core/photos/PhotoInfo.h"
#include "platform/image/ImageServices.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::testing {

// Distances between numbered prints: those listed, in either order; every
// other pair lies far apart. A number in `failing` cannot be compared, one in
// `throwing` throws when compared.
struct DistanceTable {
    std::map<std::pair<int, int>, double> listed;
    // What a closer look says of a listed pair (two pages read further), where
    // it says otherwise; the quick distance is the listed one.
    std::map<std::pair<int, int>, double> closer;
    std::set<int> failing;
    std::set<int> throwing;

    std::optional<double> between(int a, int b) const {
        if (throwing.count(a) || throwing.count(b)) throw std::runtime_error("comparison failed");
        if (failing.count(a) || failing.count(b)) return std::nullopt;
        if (a == b) return 0.0;
        auto it = listed.find({std::min(a, b), std::max(a, b)});
        return it == listed.end() ? 1.0 : it->second;
    }
    std::optional<double> closely(int a, int b) const {
        auto it = closer.find({std::min(a, b), std::max(a, b)});
        return it == closer.end() ? between(a, b) : it->second;
    }
};

class StandInPrint final : public platform::FeaturePrint {
public:
    StandInPrint(int id, std::shared_ptr<const DistanceTable> table) : id_(id), table_(std::move(table)) {}
    std::optional<double> distance(const platform::FeaturePrint& other) const override {
        return table_->closely(id_, static_cast<const StandInPrint&>(other).id_);
    }
    std::optional<double> quickDistance(const platform::FeaturePrint& other) const override {
        return table_->between(id_, static_cast<const StandInPrint&>(other).id_);
    }

private:
    int id_;
    std::shared_ptr<const DistanceTable> table_;
};

// What the services say about one path.
struct ScriptedImage {
    std::optional<platform::ImageProperties> properties = platform::ImageProperties{640, 480, false};
    bool thumbnail = true;       // false: no thumbnail can be made
    platform::Bitmap pixels;     // the thumbnail; a flat 16 by 12 grey one when empty
    std::optional<int> print;    // the print's number; none: no print
    std::vector<platform::Classification> labels;
    bool throwing = false;       // observe() throws
};

class StandInImages final : public platform::ImageServices {
public:
    explicit StandInImages(std::shared_ptr<DistanceTable> table = std::make_shared<DistanceTable>())
        : table_(std::move(table)) {}

    std::map<std::string, ScriptedImage> images;
    // Called at the start of every observe(), with the path; may cancel a scan.
    std::function<void(const std::string&)> onObserve;
    mutable std::atomic<int> opened{0};

    DistanceTable& distances() { return *table_; }

    std::optional<platform::Picture> read(const std::string& path, int maxPixelSize) const override {
        ++opened;
        auto it = images.find(path);
        if (it == images.end() || !it->second.properties) return std::nullopt;
        if (!it->second.thumbnail || maxPixelSize != 512) return std::nullopt;
        platform::Bitmap pixels = it->second.pixels.empty()
                                      ? platform::Bitmap{16, 12, 1, std::vector<std::uint8_t>(16 * 12, 128)}
                                      : it->second.pixels;
        return platform::Picture{*it->second.properties, std::move(pixels)};
    }
    platform::ImageObservations observe(const std::string& path, const platform::Bitmap&,
                                        const platform::ImageProperties&) const override {
        if (onObserve) onObserve(path);
        const ScriptedImage& s = images.at(path);
        if (s.throwing) throw std::runtime_error("analysis failed");
        platform::ImageObservations out;
        if (s.print) out.print = std::make_shared<StandInPrint>(*s.print, table_);
        out.classifications = s.labels;
        return out;
    }

    std::shared_ptr<const platform::FeaturePrint> print(int id) const {
        return std::make_shared<StandInPrint>(id, table_);
    }

private:
    std::shared_ptr<DistanceTable> table_;
};

} // namespace kelvo::testing
