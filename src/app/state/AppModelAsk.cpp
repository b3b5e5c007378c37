// AppModel's part in the Ask and Predict screens: the input of one question
// and the forecast of the current snapshots.
#include "app/state/AppModel.h"

#include "core/intelligence/Predictor.h"

namespace kelvo {

AskContext AppModel::askContext() const { return {findings_, breakdown_, Predictor::predict(snapshots_)}; }

PredictionValue AppModel::predictionValue() const {
    return PredictionValue::from(Predictor::predict(snapshots_), snapshots_.size());
}

void AppModel::replaceSnapshots(std::vector<Snapshot> snapshots) {
    ensureLoaded();  // the stored list, arriving later, must not replace this one
    setSnapshots(std::move(snapshots));
}

} // namespace kelvo
