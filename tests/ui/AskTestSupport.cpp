// What the Ask and Predict tests need beyond TestSupport, as the QML
// singleton `AskSupport` (module KelvoAskTest): snapshots made from plain
// descriptions, and a stand-in language model whose replies wait until the
// test lets each one go, so the order in which answers arrive is the test's.
// Registered when the application object is made; the singleton itself is
// made on first use, once the rig's AppModel exists.
#include "app/state/AppModel.h"
#include "ui/AskChat.h"
#include "ui/ModelTypes.h"
#include "SupportSingleton.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QVariantMap>

#include <condition_variable>
#include <mutex>
#include <set>

using namespace kelvo;

namespace {

// Answers "Model: <question>" once the test has released that question;
// "fail" is never answered (the model reports an error instead).
class GatedModel : public platform::LanguageModel {
public:
    bool ready = true;

    bool available() const override { return ready; }
    std::unique_ptr<platform::LanguageModelSession> session(std::string_view instructions) override;

    void release(const std::string& question) {
        {
            std::lock_guard g(lock_);
            released_.insert(question);
        }
        changed_.notify_all();
    }
    void releaseAll() {
        {
            std::lock_guard g(lock_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void close() {
        std::lock_guard g(lock_);
        open_ = false;
        released_.clear();
    }
    int sessions() {
        std::lock_guard g(lock_);
        return sessions_;
    }

    std::optional<std::string> respond(const std::string& prompt) {
        const std::string marker = "\n\nQuestion: ";
        const std::string question = prompt.substr(prompt.rfind(marker) + marker.size());
        std::unique_lock g(lock_);
        changed_.wait(g, [&] { return open_ || released_.count(question) > 0; });
        if (question == "fail") return std::nullopt;
        return "Model: " + question;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::set<std::string> released_;
    bool open_ = true;
    int sessions_ = 0;
};

class GatedSession : public platform::LanguageModelSession {
public:
    explicit GatedSession(GatedModel& model) : model_(model) {}
    std::optional<std::string> respond(const std::string& prompt) override { return model_.respond(prompt); }

private:
    GatedModel& model_;
};

std::unique_ptr<platform::LanguageModelSession> GatedModel::session(std::string_view) {
    {
        std::lock_guard g(lock_);
        ++sessions_;
    }
    return std::make_unique<GatedSession>(*this);
}

class AskSupport : public QObject {
    Q_OBJECT

public:
    AppModel* app = nullptr;  // the rig's model, taken when the singleton is first made
    std::shared_ptr<GatedModel> model = std::make_shared<GatedModel>();

    // Replaces the snapshots: [{date (ms since the epoch), free, total, cats: {raw: bytes}}].
    Q_INVOKABLE void setSnapshots(const QVariantList& list) {
        std::vector<Snapshot> out;
        for (const QVariant& v : list) {
            const QVariantMap m = v.toMap();
            Snapshot s;
            s.date = Date(std::chrono::milliseconds(m.value("date").toLongLong()));
            s.free = m.value("free").toLongLong();
            s.total = m.value("total").toLongLong();
            const QVariantMap cats = m.value("cats").toMap();
            for (auto it = cats.begin(); it != cats.end(); ++it) s.cats[it.key().toStdString()] = it.value().toLongLong();
            out.push_back(std::move(s));
        }
        app->replaceSnapshots(std::move(out));
    }

    // Ask screens made from now on talk to the stand-in model, which is ready
    // or not as asked; its replies wait until released.
    Q_INVOKABLE void useStandInModel(bool ready) {
        model->ready = ready;
        model->close();
        ui::AskChat::setLanguageModel(model);
    }
    // Back to the system's model; every waiting reply goes.
    Q_INVOKABLE void useSystemModel() {
        model->releaseAll();
        ui::AskChat::setLanguageModel(nullptr);
    }
    Q_INVOKABLE void release(const QString& question) { model->release(question.toStdString()); }
    Q_INVOKABLE int sessions() { return model->sessions(); }
};

AskSupport* support = nullptr;  // main thread; lives as long as the process

void registerAskSupport() {
    support = testing::registerSupportSingleton<AskSupport>("KelvoAskTest", "AskSupport");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAskSupport)

#include "AskTestSupport.moc"
