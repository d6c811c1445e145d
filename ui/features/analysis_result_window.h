#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace stemning::ui {

class NoteTimeline;

// The small window beside the main one that tells what the analysis of a recording found,
// with "Lyt til optagelsen"; while an analysis runs, it shows how far it has come and a button
// to cancel it (Escape in the main window cancels it too). It is placed where it covers none
// of the main window's controls, and it never takes the keyboard from it.
class AnalysisResultWindow : public QDialog {
    Q_OBJECT

public:
    explicit AnalysisResultWindow(QWidget *window);

    // "Analyserer tone.wav …" with its progress from 0.
    void ShowBusy(const QString &text);
    void SetProgress(int percent);
    // The result; with the note over time beside it where there is a recording.
    void ShowResult(const QString &text, bool canPlay);
    NoteTimeline *Timeline() const { return timeline_; }
    QString Text() const;

    // Escape here cancels an analysis under way rather than closing the window.
    void reject() override;

signals:
    void playAsked();
    void cancelAsked();

private:
    void Place();

    QWidget *window_;
    QLabel *text_;
    QProgressBar *progress_;
    QPushButton *cancel_;
    NoteTimeline *timeline_;
    QPushButton *play_;
};

} // namespace stemning::ui
