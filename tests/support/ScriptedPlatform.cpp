#include "support/ScriptedPlatform.h"

#include <stdexcept>

namespace {
Platform* CurrentOrNull() {
    try {
        return &Platform::Current();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}
}  // namespace

ScriptedPlatform::ScriptedPlatform() : m_previous(CurrentOrNull()) {
    Install(this);
}

ScriptedPlatform::~ScriptedPlatform() {
    Install(m_previous);
}

void ScriptedPlatform::ShowMessage(const QString& message, const QString& explanation) {
    messages.append(message);
    explanations.append(explanation);
}

Platform::Answer ScriptedPlatform::Ask(const Question& question) {
    questions.append(question);
    if (answers.empty()) return Answer::Alternate;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedPlatform::OpenFileName(const FileDialog& dialog) {
    fileDialogs.append(dialog);
    if (fileNames.empty()) return {};
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedPlatform::SaveFileName(const FileDialog& dialog) {
    return OpenFileName(dialog);
}

void ScriptedPlatform::SetCursor(Cursor cursor) {
    cursors.append(cursor);
}

void ScriptedPlatform::SetClipboard(const QString& text, const QString& html) {
    clipboardText = text;
    clipboardHtml = html;
}

QColor ScriptedPlatform::ChooseColor(const QString& prompt, const QColor& start) {
    colorPrompts.append(prompt);
    if (colors.empty()) return start;
    const QColor color = colors.front();
    colors.pop_front();
    return color;
}
