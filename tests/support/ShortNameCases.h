#pragma once

#include <QList>
#include <QString>

// Names and the short forms that both the GEDCOM library's short caption and a
// box's derived short text give them: the middle words cut to initials, with
// rulers' numbers kept whole.
struct ShortNameCase {
    QString name, shortName;
};

inline const QList<ShortNameCase> kShortNameCases = {
    // Rulers' numbers of two to eight letters stay whole.
    {"Louis XIV CAPET", "Louis XIV CAPET"},
    {"Louis XIII CAPET", "Louis XIII CAPET"},
    {"Philippe III CAPET", "Philippe III CAPET"},
    {"Charles VIII CAPET", "Charles VIII CAPET"},
    {"Louis II BOURBON", "Louis II BOURBON"},
    {"John XXIII RONCALLI", "John XXIII RONCALLI"},
    {"Heinrich LXIV REUSS", "Heinrich LXIV REUSS"},
    {"Heinrich XLIX REUSS", "Heinrich XLIX REUSS"},
    {"Heinrich LXXXVIII REUSS", "Heinrich LXXXVIII REUSS"},
    {"Charles XIV John BERNADOTTE", "Charles XIV J. BERNADOTTE"},
    {"Heinrich XIV. REUSS", "Heinrich XIV. REUSS"},
    // So do they with the punctuation that sets them apart, which stays too.
    {"Waleran III, Count de Meulan", "Waleran III, C. de Meulan"},
    {"Louis XIV, CAPET", "Louis XIV, CAPET"},
    {"Heinrich (XI; II) Duke REUSS", "Heinrich (XI; II) D. REUSS"},
    {"Louis (XIV) CAPET", "Louis (XIV) CAPET"},
    {"Carl [XII] Gustav VASA", "Carl [XII] G. VASA"},
    {"Christian IX: Oldenburg GLUCKSBURG", "Christian IX: O. GLUCKSBURG"},
    {"Heinrich XIV., REUSS", "Heinrich XIV., REUSS"},
    {"Heinrich XIV), REUSS", "Heinrich XIV), REUSS"},
    {"Otto (XIV HART", "Otto (XIV HART"},
    // Words that only look like numerals are cut: not in the usual form,
    // not in capitals, or of letters no ruler's number uses.
    {"Carl IIII MOSS", "Carl I. MOSS"},
    {"Carl XIIII MOSS", "Carl X. MOSS"},
    {"Rex LIL HART", "Rex L. HART"},
    {"Lars Xiv Berg", "Lars X. Berg"},
    {"Lars xiv Berg", "Lars x. Berg"},
    {"Jean DIX DUPONT", "Jean D. DUPONT"},
    {"Anna MIX BERG", "Anna M. BERG"},
    {"Anna CIVIL WARD", "Anna C. WARD"},
    // Punctuation set aside leaves the same: a word that is no numeral is cut.
    {"Anna Mix, Dora Lee", "Anna M. D. Lee"},
    {"Carl IIII, MOSS", "Carl I. MOSS"},
    {"Lars Xiv; Berg", "Lars X. Berg"},
    {"Jean DIX) DUPONT", "Jean D. DUPONT"},
    {"Rex XIV-LIL HART", "Rex X. HART"},
    {"Rex XIV's HART", "Rex X. HART"},
    // A single letter is an initial, with or without its full stop.
    {"John I Smith", "John I Smith"},
    {"Anna V. Berg", "Anna V. Berg"},
    {"Peter X Moss", "Peter X Moss"},
    // Middle names and surname particles.
    {"John Fitzgerald Kennedy", "John F. Kennedy"},
    {"John William Smith", "John W. Smith"},
    {"Mary Ann Lee", "Mary A. Lee"},
    {"John Henry Smith", "John H. Smith"},
    {"Anna de Vries", "Anna de Vries"},
    {"Ann de la Cruz", "Ann de la Cruz"},
    {"Ludwig van der Rohe", "Ludwig v. d. Rohe"},
    {"Jean VAN DER BERG", "Jean V. D. BERG"},
    {"Marie Antoinette DE HASBOURG-LORRAINE", "Marie A. DE HASBOURG-LORRAINE"},
    // First and last words stay whole.
    {"XIV", "XIV"},
    {"Maximilian Emanuel", "Maximilian Emanuel"},
};
