/*
 * Turns a table of harmonic amplitudes into a Danish sentence, which the widget carries as its
 * accessible description.
 */
#include "plot_view.h"
#include "tr.h"

#include <QStringList>

namespace stemning::ui {

PlotView::PlotView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plotView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(Tr("Kurveform"));
}

void PlotView::Describe(const HarmonicTable *table) {
    // Setting the description notifies assistive technology, so an unchanged text is not set
    // again.
    if (const QString description = CurveDescription(table); description != accessibleDescription()) {
        setAccessibleDescription(description);
    }
}

QString CurveDescription(const HarmonicTable *table) {
    if (table == nullptr) {
        return Tr("To perioder af en ren sinustone. Amplituder: grundtone 100.");
    }
    QStringList parts;
    for (int k = 0; k < HarmonicCount; ++k) {
        if (table->Amplitudes[k] != 0) {
            // Overtones count from the one after the fundamental: amplitudes 100, 0, 50 give
            // "grundtone 100, 2. overtone 50".
            const QString harmonic = k == 0 ? Tr("grundtone") : Tr("%1. overtone").arg(k);
            parts << QStringLiteral("%1 %2").arg(harmonic).arg(table->Amplitudes[k]);
        }
    }
    // Without this case an all-zero table would end in an empty list of amplitudes.
    if (parts.isEmpty()) {
        return Tr("En vandret linje: alle vægte er 0.");
    }
    return Tr("To perioder af bølgeformen. Amplituder: %1.").arg(parts.join(QStringLiteral(", ")));
}

} // namespace stemning::ui
