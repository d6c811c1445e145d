/*
 * Holds the window's design as constant tables, each built on the first call and handed out by
 * const reference, so that pointers into them stay valid while the program runs. Texts marked with
 * N_ are stored in Danish and serve as catalogue keys; whoever shows them has to pass them through
 * Tr. The tables are tied together by control names alone, which the compiler does not check, so a
 * renamed control has to be renamed in each table that mentions it.
 */
#include "design_table.h"

#include "catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace stemning::ui {

using K = ControlKind;

// Places are in window coordinates unless `frame` is set. Panel1 at (8, 72) in GroupBox1 at (24,
// 200) thus lies at (32, 272); being 9 high, its middle is at 276, which is also the middle of the
// sine sliders (216 + 60). Panel2 meets the cosine sliders the same way at 452. Button2 lies
// inside GroupBox3 but names no frame, so its place is not relative.
const std::vector<ControlSpec> &ControlTable() {
    // The named members have to come in the order ControlSpec declares them, or the entry does not
    // compile; those left out take the defaults there, so a control is visible and enabled unless
    // its entry says otherwise.
    static const std::vector<ControlSpec> table = {
        {.name = "Label1", .kind = K::Label, .geometry = {18, 38, 41, 13}, .text = N_("Volumen")},
        {.name = "ScrollBar1", .kind = K::HorizontalSlider, .geometry = {16, 22, 150, 16},
         .minimum = 0, .maximum = 127, .position = 60},
        {.name = "Label2", .kind = K::Label, .geometry = {18, 76, 40, 13}, .text = N_("Længde")},
        {.name = "ScrollBar2", .kind = K::HorizontalSlider, .geometry = {16, 60, 150, 16},
         .minimum = 0, .maximum = 100, .position = 50},
        {.name = "DurationLbl", .kind = K::Label, .geometry = {176, 62, 3, 13}, .text = ""},
        {.name = "Label3", .kind = K::Label, .geometry = {18, 118, 44, 13}, .text = N_("Frekvens")},
        {.name = "ScrollBar3", .kind = K::HorizontalSlider, .geometry = {16, 102, 150, 16},
         .minimum = 55, .maximum = 880, .position = 440},
        {.name = "FrequencyLbl", .kind = K::Label, .geometry = {176, 104, 32, 13}, .text = "Label4"},
        {.name = "cbVibrato", .kind = K::CheckBox, .geometry = {16, 136, 65, 17},
         .text = N_("\"Vibrato\"")},
        {.name = "edtFREK", .kind = K::Edit, .geometry = {88, 134, 33, 21}, .text = "4",
         .enabled = false},
        {.name = "lblvib1", .kind = K::Label, .geometry = {16, 160, 147, 13},
         .text = N_("\"vibrato\" tilføjer en tone , der er"), .visible = false, .grey = true},
        {.name = "lblvib2", .kind = K::Label, .geometry = {16, 176, 162, 13},
         .text = N_("forskudt med det angivne antal Hz"), .visible = false, .grey = true},
        {.name = "Label5", .kind = K::Label, .geometry = {248, 176, 208, 13},
         .text = N_("Kurveformen inddrager ikke \"vibrato-tonen\"."), .visible = false, .grey = true},
        {.name = "btnTegnStartKurve", .kind = K::Button, .geometry = {56, 192, 147, 17},
         .text = N_("Tegner første graf-USYNLIG"), .visible = false},
        {.name = "btnOpdaterWaveGraf", .kind = K::Button, .geometry = {216, 192, 243, 17},
         .text = N_("USYNLIG:Opdaterer overtoneforhold"), .visible = false},
        {.name = "Button1", .kind = K::Button, .geometry = {136, 160, 75, 17},
         .text = N_("Rens Vinduet"), .visible = false},
        {.name = "Panel4", .kind = K::Panel, .geometry = {232, 16, 385, 145}, .text = "Panel4",
         .visible = false},
        {.name = "btnSpilTone", .kind = K::Button, .geometry = {512, 184, 105, 25},
         .text = N_("Lyt til tonen alene"),
         .hint = N_("Du hører EN tone med de brimlere du har valgt  på skyderne.")},
        {.name = "btnSpilRenTreklang", .kind = K::Button, .geometry = {512, 248, 105, 25},
         .text = N_("Ren treklang"),
         .hint = N_("Her hører du en treklang med en REN kvint og en REN stor terts. ")},
        {.name = "btnSpilTempereretTreklang", .kind = K::Button, .geometry = {512, 280, 105, 25},
         .text = N_("Tempereret treklang"),
         .hint = N_("Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts.")},
        {.name = "btnReset", .kind = K::Button, .geometry = {512, 344, 105, 25},
         .text = N_("Reset værdierne"),
         .hint = N_("Nulstille brimlerene, så vi igen har en sinustone.")},
        {.name = "GroupBox3", .kind = K::Frame, .geometry = {504, 408, 121, 121},
         .text = N_("Forudindstillede lyde")},
        {.name = "Button2", .kind = K::Button, .geometry = {512, 432, 105, 17}, .text = N_("Sinustone")},
        {.name = "btnSavtak", .kind = K::Button, .geometry = {512, 456, 105, 17}, .text = N_("Savtak")},
        {.name = "btnFirkant", .kind = K::Button, .geometry = {512, 480, 105, 17}, .text = N_("Firkant")},
        {.name = "btnTrekant", .kind = K::Button, .geometry = {512, 504, 105, 17}, .text = N_("Trekant")},
        {.name = "GroupBox1", .kind = K::Frame, .geometry = {24, 200, 481, 153}, .text = N_("sinus-delen")},
        {.name = "Panel1", .kind = K::Bar, .geometry = {8, 72, 449, 9}, .frame = "GroupBox1"},
        {.name = "GroupBox2", .kind = K::Frame, .geometry = {24, 376, 481, 153},
         .text = N_("cosinus-delen")},
        {.name = "Panel2", .kind = K::Bar, .geometry = {8, 72, 449, 9}, .frame = "GroupBox2"},
        {.name = "Label15", .kind = K::Label, .geometry = {512, 584, 101, 13},
         .text = N_("Grundtone- brimlere")},
    };
    return table;
}

// Index k is harmonic k + 1, so the row numbered "1," is k = 1, the second harmonic and first
// overtone. From there the sliders stand 32 pixels apart: k = 13 is at 88 + 12 * 32 = 472. The
// labels keep no fixed distance (5 pixels for lb9s, 4 for lb10s), so their places cannot be worked
// out from the slider's.
const std::array<HarmonicColumnSpec, 14> &HarmonicColumns() {
    // Values go by position, in the order HarmonicColumnSpec declares them; two neighbouring
    // numbers swapped would still compile. The first row has null for the number's name and text,
    // which a reader of the table must check for.
    static const std::array<HarmonicColumnSpec, 14> columns = {{
        {44, 25, "lb0s", 47, "lb0c", 53, 45, nullptr, 0, nullptr},
        {88, 17, "lb1s", 93, "lb1c", 93, 92, "Label4", 92, N_("1,")},
        {120, 17, "lb2s", 125, "lb2c", 125, 124, "Label6", 124, N_("2.")},
        {152, 17, "lb3s", 157, "lb3c", 157, 156, "Label7", 156, N_("3,")},
        {184, 17, "lb4s", 189, "lb4c", 189, 188, "Label8", 188, N_("4.")},
        {216, 17, "lb5s", 221, "lb5c", 221, 220, "Label9", 220, N_("5.")},
        {248, 17, "lb6s", 253, "lb6c", 253, 252, "Label10", 252, N_("6.")},
        {280, 17, "lb7s", 285, "lb7c", 285, 284, "Label11", 284, N_("7.")},
        {312, 17, "lb8s", 317, "lb8c", 317, 316, "Label12", 316, N_("8.")},
        {344, 17, "lb9s", 349, "lb9c", 349, 348, "Label13", 348, N_("9.")},
        {376, 17, "lb10s", 380, "lb10c", 381, 380, "Label14", 377, N_("10.")},
        {408, 17, "LB11S", 413, "LB11C", 413, 412, "Label16", 409, N_("11.")},
        {440, 17, "LB12S", 445, "lb12c", 445, 444, "Label17", 441, N_("12.")},
        {472, 17, "LB13S", 477, "lb13c", 477, 476, "Label18", 472, N_("13.")},
    }};
    return columns;
}

// Focus does not go column by column: the sine sliders 0 to 8 come before the cosine ones, then 9
// and 10, then 11 to 13, each group sine first. The slider names (sc0s and so on) are in neither
// of the tables above, so ControlNamed would abort on them. The buttons that start hidden are not
// listed, but edtFREK, which starts disabled, is.
const std::vector<const char *> &TabOrder() {
    static const std::vector<const char *> order = {
        "btnSpilTone", "btnSpilRenTreklang", "btnSpilTempereretTreklang",
        "sc0s", "sc1s", "sc2s", "sc3s", "sc4s", "sc5s", "sc6s", "sc7s", "sc8s",
        "sc0c", "sc1c", "sc2c", "sc3c", "sc4c", "sc5c", "sc6c", "sc7c", "sc8c",
        "ScrollBar1", "ScrollBar2", "ScrollBar3",
        "btnReset", "btnSavtak", "btnFirkant", "btnTrekant", "Button2",
        "edtFREK", "cbVibrato",
        "sc9s", "sc10s", "sc9c", "sc10c",
        "sc11s", "sc12s", "sc13s", "sc11c", "sc12c", "sc13c",
    };
    return order;
}

// The run of spaces is part of the catalogue key: with one space more or less the translation is
// no longer found, and the Danish caption shows.
const char *WindowCaption() {
    return N_("Ren og tempereret stemning                                 Quorvale");
}

// The adjacent literals join into a single key, so the line breaks may move, but the spaces at
// their ends have to stay.
const char *WindowHint() {
    return N_("Når dette felt er afkrydset tilføjes en tone der ligger så mange Hz over grundtonen "
              "som tekstfeltet angiver. Prøv at sætte værdien til fx 3. Lyt til tonen og til en "
              "treklang.");
}

// Compares the characters, not the pointers, and upper and lower case differ. `name` must not be
// null, and of two entries with the same name the first would be returned.
const ControlSpec &ControlNamed(const char *name) {
    const auto &table = ControlTable();
    const auto found =
        std::find_if(table.begin(), table.end(), [name](const ControlSpec &entry) { return std::strcmp(entry.name, name) == 0; });
    // Unlike an assert, this check stays in a release build, so the end of the table is never
    // dereferenced.
    if (found == table.end()) {
        std::abort(); // a name not in the table is a fault of the caller's code
    }
    return *found;
}

} // namespace stemning::ui
