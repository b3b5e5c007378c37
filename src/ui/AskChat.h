#pragma once
// The Ask screen's road to the answer engine: takes the input of a question
// from AppModel at the moment of asking, answers it on a pool thread, and
// hands the reply back on the main thread. One per Ask screen, owned by it:
// a reply still pending when the screen goes is dropped with this object.
// Several questions may be pending at once; replies come in the order the
// answers finish. Main thread only.
#include "app/state/AppModel.h"
#include "platform/desktop/LanguageModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace kelvo::ui {

class AskChat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelvo::AppModel* model MEMBER model_ NOTIFY modelChanged REQUIRED)
    // Whether the language model writes the answers (read when the screen is
    // built; the built-in matcher answers otherwise).
    Q_PROPERTY(bool modelAvailable READ modelAvailable CONSTANT)

public:
    explicit AskChat(QObject* parent = nullptr);

    bool modelAvailable() const;

    // Answers `question` (already trimmed) from the state as it is now.
    Q_INVOKABLE void ask(const QString& question);

    // The model every Ask screen made afterwards uses; the system's (absent)
    // one until set. Tests put a scripted model here.
    static void setLanguageModel(std::shared_ptr<platform::LanguageModel> model);

Q_SIGNALS:
    void modelChanged();
    void answered(const QString& text, const QStringList& findingIDs, bool usedModel);

private:
    kelvo::AppModel* model_ = nullptr;
    std::shared_ptr<platform::LanguageModel> languageModel_;
};

// The Ask screen's text rules and its lookup of findings, for QML. Stateless.
class AskText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The question as asked: white space and newlines trimmed from both ends.
    Q_INVOKABLE static QString trimmed(const QString& question);
    // Whether the send button takes the input: something is left once white
    // space alone (not newlines) is trimmed from both ends.
    Q_INVOKABLE static bool sendable(const QString& input);

    // For each identity in order, {id, title} of the first of `findings` with
    // that identity; an identity no finding has gives nothing.
    Q_INVOKABLE static QVariantList reviewTargets(kelvo::FindingListModel* findings, const QStringList& ids);
};

} // namespace kelvo::ui
