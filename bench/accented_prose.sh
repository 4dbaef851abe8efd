#!/usr/bin/env bash
# Writes accented prose in UTF-8 (Italian, French and German paragraphs, LF line ends,
# an accented letter every few words, typographic quotes and dashes) repeated to
# MEGABYTES, for timing the conversion of real accented text:
#
#   bench/accented_prose.sh OUT [MEGABYTES]
#   bench/convert_vs_fold.sh "build/src/marquee --convert" 40 5 OUT
#
# The same bytes every time.
set -eu
out=$1
megabytes=${2:-40}
paragraph=$(mktemp)
trap 'rm -f "$paragraph"' EXIT
cat > "$paragraph" <<'TEXT'
Quando la città si svegliò, il caffè della piazza era già pieno: c’era chi
leggeva il giornale, chi parlava dell’università e chi, più silenzioso,
guardava la pioggia scendere sulle finestre. «Perché non partiamo domani?»
chiese Niccolò alla sorella. Lei sorrise e rispose che la verità è sempre
più semplice di quanto sembri, e che la felicità non si compra — si trova.

L’été dernier, nous avons traversé la forêt près du château, où l’on entend
encore les cloches de l’église à midi. Hélène préférait les sentiers étroits,
François les grandes allées bordées de chênes ; à la fin, épuisés mais
ravis, nous nous sommes arrêtés dans un café où l’on servait une crème brûlée
délicieuse et un thé très fort. « Déjà l’heure ? » a-t-elle demandé.

Über die Brücke gingen die Kinder früh am Morgen zur Schule, während die
Bäcker schon längst Brötchen verkauften. Jürgen erzählte von seiner Reise
nach München, von den Bergen, den Seen und den Dörfern, in denen die Häuser
blühende Gärten haben. „Schön wär’s, wenn wir öfter dorthin führen“, sagte
seine Großmutter, und alle nickten zustimmend – auch der müde Hund.

TEXT
python3 - "$paragraph" "$out" "$megabytes" <<'PY'
import sys
paragraph, out, mb = open(sys.argv[1], "rb").read(), sys.argv[2], int(sys.argv[3])
with open(out, "wb") as f:  # whole paragraphs, so no character is cut
    f.write(paragraph * -(-mb * 1024 * 1024 // len(paragraph)))
PY
