/*
 * Runs the dialog that shows a setup's harmonics and changes which of them are heard. Update is
 * the one path from data to screen: it reads the setup and the listening state through link_,
 * builds a picture, and fills the rows, the beat lists and the buttons. Muting, solo and hearing
 * everything again pass through SetListening, while mixing and its undo hand a changed setup to
 * link_.apply; both then refresh. Refresh does nothing while the view is hidden, so Open updates
 * before it shows.
 */
#include "harmonics_view.h"
#include "tr.h"

#include "announcer.h"
#include "beside_window.h"
#include "contrast.h"
#include "harmonic_rows_list.h"
#include "harmonic_texts.h"
#include "main_state.h"
#include "parse_vibrato_offset.h"
#include "phase_mix.h"
#include "presets.h"
#include "sample_renderer.h"
#include "setup_sound.h"
#include "spoken_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>

namespace stemning::ui {
namespace {

// The setup's weights, every harmonic heard, as the play buttons read them.
HarmonicTable TableOf(const lesson::Setup &setup) { return SoundOf(setup, ModeTone).table; }

// Buttons in a dialog are auto-default unless told otherwise, and Enter pressed in a list could
// then click one of them.
QPushButton *Button(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QListWidget *BeatList(QWidget *parent, const char *name, const QString &caption, QBoxLayout *layout) {
    auto *label = new QLabel(caption, parent);
    auto *list = new SpokenList(parent);
    list->setObjectName(QString::fromLatin1(name));
    // The ampersand marks the label's shortcut key and would be noise in the spoken name; through
    // the buddy below, that key moves the focus to the list.
    list->setAccessibleName(QString(caption).remove(u'&'));
    label->setBuddy(list);
    list->setWordWrap(true); // a long pair wraps where the view is narrow
    list->setMinimumWidth(240);
    layout->addWidget(label);
    layout->addWidget(list);
    return list;
}

constexpr int TitleBarRoom = 40; // a window manager's frame, above and below

} // namespace

// The base class reads link before it is moved from, and link_ is declared first among the
// members, so action_ can already use it. The action belongs to the window, not to the dialog, so
// its shortcut works while the view is hidden.
HarmonicsView::HarmonicsView(HarmonicsLink link)
    : QDialog(link.window.window), link_(std::move(link)),
      action_(new QAction(Tr("Vis deltonerne"), link_.window.window)), announcer_(new Announcer(this)),
      state_(new QLabel(this)), rows_(new HarmonicRowsList(this)) {
    setObjectName(QStringLiteral("Deltoner"));
    setWindowTitle(Tr("Deltoner"));
    ReturnKeyboardOnClose(*this, *link_.window.window);
    action_->setObjectName(QStringLiteral("actVisDeltonerne"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    action_->setShortcutContext(Qt::WindowShortcut);
    link_.window.window->addAction(action_);
    connect(action_, &QAction::triggered, this, &HarmonicsView::Open);

    rows_->setMinimumSize(rows_->sizeHint().width(), 180); // never cut at the side; scrolled where low
    state_->setObjectName(QStringLiteral("lblHoeres"));
    mute_ = Button(this, "btnStum", Tr("Stu&m (M)"));
    solo_ = Button(this, "btnSolo", Tr("&Solo (S)"));
    hearAll_ = Button(this, "btnHoerAlle", Tr("&Hør alle"));
    mix_ = Button(this, "btnBlandFaserne", Tr("&Bland faserne"));
    undo_ = Button(this, "btnFortrydBlanding", Tr("&Fortryd blanding"));
    save_ = Button(this, "btnGemDeltoner", Tr("&Gem billedet…"));
    connect(mute_, &QPushButton::clicked, this, [this] { Mute(rows_->CurrentHarmonic()); });
    connect(solo_, &QPushButton::clicked, this, [this] { Solo(rows_->CurrentHarmonic()); });
    connect(hearAll_, &QPushButton::clicked, this, &HarmonicsView::HearAll);
    connect(mix_, &QPushButton::clicked, this, &HarmonicsView::MixPhases);
    connect(undo_, &QPushButton::clicked, this, &HarmonicsView::UndoMix);
    connect(save_, &QPushButton::clicked, this, &HarmonicsView::SavePicture);
    connect(rows_, &HarmonicRowsList::muteAsked, this, &HarmonicsView::Mute);
    connect(rows_, &HarmonicRowsList::soloAsked, this, &HarmonicsView::Solo);
    // Mute and solo need a harmonic, so they are disabled while the sum is current.
    connect(rows_, &QListWidget::currentRowChanged, this, [this] {
        const bool harmonic = rows_->CurrentHarmonic() >= 0;
        mute_->setEnabled(harmonic);
        solo_->setEnabled(harmonic);
    });

    auto *buttons = new QGridLayout; // three and three, so that they fit beside a window on a small screen
    int place = 0;
    for (QPushButton *button : {mute_, solo_, hearAll_, mix_, undo_, save_}) {
        // Button 4, counting from 0, lands in row 4 / 3 = 1, column 4 % 3 = 1.
        buttons->addWidget(button, place / 3, place % 3);
        ++place;
    }
    auto *left = new QVBoxLayout;
    left->addWidget(state_);
    left->addWidget(rows_, 1);
    left->addLayout(buttons);
    auto *right = new QVBoxLayout;
    just_ = BeatList(this, "lstRenSvaevninger", Tr("&Ren treklang: deltoner tæt på hinanden"), right);
    tempered_ = BeatList(this, "lstTempereretSvaevninger", Tr("&Tempereret treklang: deltoner tæt på hinanden"), right);
    partners_ = new QLabel(this);
    partners_->setObjectName(QStringLiteral("lblVibratoSvaevninger"));
    partners_->setWordWrap(true);
    right->addWidget(partners_);
    auto *layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left, 3); // under each other, the rows get the room
    layout->addLayout(right, 1);
}

void HarmonicsView::Open() {
    Update();
    // Only a list without a current row is moved to the top; on reopening, the row last used stays
    // current.
    if (rows_->currentRow() < 0 && rows_->count() > 0) {
        rows_->setCurrentRow(0); // before the focus comes, so that a screen reader reads the row
    }
    if (!isVisible()) {
        Place();
        show();
    }
    raise();
    activateWindow();
    rows_->setFocus();
}

void HarmonicsView::Refresh() {
    if (isVisible()) {
        Update(); // a hidden view is drawn when it is opened
    }
}

void HarmonicsView::Place() {
    // Beside the window where the whole view fits; where the screen is narrower, the triads go
    // under the rows; narrower still, the curves are drawn narrower with their numbers under
    // them. The rows scroll where the screen is too low for all of them.
    QWidget &owner = *link_.window.window;
    // The cast holds because the constructor gives the dialog a QBoxLayout; another kind of layout
    // there must change this line too.
    auto *layout = static_cast<QBoxLayout *>(this->layout());
    const int room = WidestBeside(*this, owner);
    // Each opening starts from the widest form, or a view once narrowed would stay so on a wider
    // screen. The layout is activated after each change so that sizeHint answers for the new
    // arrangement.
    rows_->SetCurveWidth(CurveWidth);
    layout->setDirection(QBoxLayout::LeftToRight);
    layout->activate();
    if (sizeHint().width() > room) {
        layout->setDirection(QBoxLayout::TopToBottom);
        layout->activate();
    }
    if (sizeHint().width() > room) {
        // One pixel under full width is enough to put the numbers below the curves, and the row
        // width measured next must be that of this form.
        rows_->SetCurveWidth(CurveWidth - 1);
        const int besides = rows_->sizeHint().width() - (CurveWidth - 1); // the rows' frame, numbers, scroll bar
        const QMargins margins = layout->contentsMargins();
        // The curve gets what the room leaves, from 165 to 329 pixels. With room 400, margins of 6
        // + 6 and 60 besides, it is 400 - 12 - 60 = 328; with room 200 the 128 left is raised to
        // 165.
        rows_->SetCurveWidth(std::clamp(room - margins.left() - margins.right() - besides, CurveWidth / 2, CurveWidth - 1));
        layout->activate();
    }
    adjustSize();
    const QRect area = owner.screen()->availableGeometry();
    // The height is cut to the screen less the title bar's room before placing, so that
    // PlaceBeside works with the final size.
    resize(width(), std::min(height(), area.height() - TitleBarRoom));
    PlaceBeside(*this, owner);
}

void HarmonicsView::Update() {
    const lesson::Setup setup = link_.window.setup();
    const HarmonicsPicture picture = PictureOf(TableOf(setup), setup.frequency, link_.listening(), picked_);
    rows_->Show(picture);
    state_->setText(ListeningText(picture));
    FillBeats(just_, TriadBeatPairs(picture.table, ModePure, setup.frequency));
    FillBeats(tempered_, TriadBeatPairs(picture.table, ModeTempered, setup.frequency));
    // With vibrato off the text is not parsed and the offset is 0, whatever the field holds.
    const int offset = setup.vibrato ? ParseVibratoOffset(setup.vibratoText) : 0;
    const auto beats = PartnerBeats(ModePure, setup.frequency, offset, Module().VibratoReference);
    partners_->setText(QString::fromStdString(PartnerBeatsText(beats)));
    partners_->setVisible(!beats.empty());
    // Only sine and cosine are compared, so a change of frequency or vibrato leaves the undo
    // available.
    if (mixed_ && (setup.sine != mixed_->sine || setup.cosine != mixed_->cosine)) {
        mixed_.reset(); // the sliders have moved since: the mix is theirs now
    }
    undo_->setEnabled(mixed_.has_value());
    // Set here as well as on currentRowChanged: a refresh can put another harmonic, or the sum, at
    // the same row number, and then that signal does not come.
    const bool harmonic = rows_->CurrentHarmonic() >= 0;
    mute_->setEnabled(harmonic);
    solo_->setEnabled(harmonic);
}

void HarmonicsView::FillBeats(QListWidget *list, const std::vector<BeatPair> &pairs) {
    QStringList shown, spoken;
    for (const BeatPair &pair : pairs) {
        shown << QString::fromStdString(BeatPairText(pair));
        spoken << QString::fromStdString(SpokenBeatPair(pair));
    }
    if (pairs.empty()) {
        // An empty result still gives one line, so the list has something to read aloud.
        shown << QString::fromStdString(NoCloseBeatsText());
        spoken << shown.back();
    }
    // Most steps of a drag change no pair: the list is left as it is, and a screen reader in
    // it keeps its place.
    bool same = list->count() == shown.size();
    // Differing counts end the loop before it starts, so item(i) is not asked for a row beyond the
    // list.
    for (int i = 0; same && i < shown.size(); ++i) {
        same = list->item(i)->text() == shown[i];
    }
    if (same) {
        return;
    }
    list->clear();
    for (int i = 0; i < shown.size(); ++i) {
        auto *item = new QListWidgetItem(shown[i], list);
        item->setData(Qt::AccessibleTextRole, spoken[i]);
    }
}

void HarmonicsView::Pick(int k) {
    if (picked_ == k) {
        return;
    }
    picked_ = k;
    Refresh();
}

// The order matters: the refresh reads the new state back through link_, and the announcement is
// worded from the picture the refresh has just stored.
void HarmonicsView::SetListening(Listening listening) {
    link_.setListening(listening);
    Refresh();
    announcer_->Announce(ListeningText(rows_->Picture()));
}

void HarmonicsView::Mute(int k) {
    // The sum row, or no current row, gives -1, which is ignored here and in Solo.
    if (k >= 0) {
        const Listening now = link_.listening();
        SetListening(WithMuted(now, k, !IsSilenced(now, k)));
    }
}

void HarmonicsView::Solo(int k) {
    if (k >= 0) {
        SetListening(SoloToggled(link_.listening(), k));
    }
}

void HarmonicsView::HearAll() {
    // When nothing is silenced this stays quiet, so closing an untouched view announces nothing.
    if (link_.listening() != Listening{}) {
        SetListening({});
    }
}

void HarmonicsView::MixPhases() {
    lesson::Setup setup = link_.window.setup();
    // Each mix overwrites the saved setup, so after two mixes in a row the undo brings back the
    // first mix, not the weights before it.
    beforeMix_ = setup;
    const HarmonicTable mixed = stemning::MixPhases(TableOf(setup), QRandomGenerator::global()->generate64());
    for (int k = 0; k < HarmonicCount; ++k) {
        setup.sine[k] = mixed.SineCoefficients[k];
        setup.cosine[k] = mixed.CosineCoefficients[k];
    }
    // Stored before apply, so that an update run during that call already compares the sliders
    // with this mix.
    mixed_ = setup;
    link_.apply(setup);
    Refresh();
    announcer_->Announce(Tr("Faserne er blandet: amplituderne er de samme, kurven er en anden."));
}

void HarmonicsView::UndoMix() {
    if (!mixed_ || !beforeMix_) {
        return;
    }
    // Only the weights are put back into the setup as it is now; a frequency changed since the mix
    // is kept.
    lesson::Setup setup = link_.window.setup();
    setup.sine = beforeMix_->sine;
    setup.cosine = beforeMix_->cosine;
    // beforeMix_ keeps its value, but with mixed_ empty a second undo returns at once.
    mixed_.reset();
    link_.apply(setup);
    Refresh();
    announcer_->Announce(Tr("Blandingen er fortrudt."));
}

QImage HarmonicsView::Picture() const {
    // Drawn from the picture last shown in the rows, so it has the same silenced harmonics as the
    // view.
    return RenderPicture(rows_->Picture(), HighContrast(), rows_->palette(), rows_->font());
}

void HarmonicsView::SavePicture() {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Picture().save(&buffer, "PNG");
    const QString name = QString::fromStdString(HarmonicsPictureFileName(rows_->Picture().table));
    // A copy, so that link_ itself goes on pointing at the main window.
    WindowLink here = link_.window;
    here.window = this; // the keyboard comes back to the view
    SaveWithChooser(here, Tr("Gem deltonerne som billede"), name,
                    Tr("PNG-billede (*.png)"),
                    {reinterpret_cast<const std::uint8_t *>(png.constData()), static_cast<std::size_t>(png.size())});
}

// QDialog leads Escape and the close button here too. The harmonics are restored first, while the
// view is still visible, because Refresh would skip a hidden one and leave the old state in its
// rows.
void HarmonicsView::done(int result) {
    HearAll(); // the listening state lasts as long as the view
    QDialog::done(result);
}

} // namespace stemning::ui
