/*
 * Reads an xlsx workbook back for tests by extracting its XML parts with the external unzip tool
 * and walking them with QXmlStreamReader. LeerHoja reads the shared strings first, then the
 * styles, which are the fonts, the custom number formats and the cellXfs list tying a style index
 * to both. It then reads the sheet, mapping each cell's style index to bold, italic and a format
 * code, and its value to text or a number.
 */
#include "common/LectorPlanilla.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <vector>

QByteArray ParteDePlanilla(const QString &xlsx, const QString &parte)
{
    QProcess p;
    // unzip -p writes the member to standard output, so a missing member or archive gives empty
    // output, which parses as an empty document; the wait is bounded at 30 seconds.
    p.start("unzip", {"-p", xlsx, parte});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// The cells of a sheet (1-based index in the workbook), by reference ("A1").
std::map<QString, TCeldaLeida> LeerHoja(const QString &xlsx, int hoja)
{
    // Shared strings (the default mode) and inline strings (rows in order) are both read.
    QStringList compartidas;
    QXmlStreamReader ss(ParteDePlanilla(xlsx, "xl/sharedStrings.xml"));
    // Every <t> element is taken in document order, so its position is the index that a
    // shared-string cell refers to.
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            compartidas << ss.readElementText();

    // Styles: cellXfs give a font and a number format; fonts may be bold or italic.
    struct TFuenteLeida
    {
        bool b = false, i = false;
    };
    std::vector<TFuenteLeida> fuentes;
    std::map<int, QString> codigos;
    std::vector<std::pair<int, int>> xfs; // font, numFmt
    QXmlStreamReader st(ParteDePlanilla(xlsx, "xl/styles.xml"));
    QString seccion;
    while (!st.atEnd()) {
        if (st.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto n = st.name();
        // seccion remembers the last list element opened, so font, b, i and xf count only inside
        // the list they belong to. xf elements under cellStyleXfs are therefore ignored.
        if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") ||
            n == QLatin1String("cellStyleXfs"))
            seccion = n.toString();
        else if (n == QLatin1String("font") && seccion == "fonts")
            fuentes.emplace_back();
        else if (n == QLatin1String("b") && seccion == "fonts")
            fuentes.back().b = true;
        else if (n == QLatin1String("i") && seccion == "fonts")
            fuentes.back().i = true;
        else if (n == QLatin1String("numFmt"))
            codigos[st.attributes().value("numFmtId").toInt()] =
                st.attributes().value("formatCode").toString();
        else if (n == QLatin1String("xf") && seccion == "cellXfs")
            xfs.emplace_back(st.attributes().value("fontId").toInt(),
                             st.attributes().value("numFmtId").toInt());
    }

    std::map<QString, TCeldaLeida> celdas;
    QXmlStreamReader x(ParteDePlanilla(xlsx, QString("xl/worksheets/sheet%1.xml").arg(hoja)));
    QString ref;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            // ref is kept so the following v or t element, which carries no reference of its own,
            // is stored on this cell.
            ref = x.attributes().value("r").toString();
            TCeldaLeida &c = celdas[ref];
            const QString tipo = x.attributes().value("t").toString();
            c.esTexto = tipo == "s" || tipo == "inlineStr";
            const int s = x.attributes().value("s").toInt();
            // Style 0 and indices outside cellXfs keep the defaults: not bold, not italic and an
            // empty format. For example, s=2 with xfs[2]=(1,164) takes fonts[1] and codigos[164].
            if (s > 0 && s < int(xfs.size())) {
                c.negrita = fuentes.at(xfs[s].first).b;
                c.cursiva = fuentes.at(xfs[s].first).i;
                c.formato = codigos.count(xfs[s].second) ? codigos[xfs[s].second] : QString();
            }
        } else if (x.name() == QLatin1String("v")) {
            TCeldaLeida &c = celdas[ref];
            const QString v = x.readElementText();
            // For text cells, v is an index into compartidas: '3' gives the fourth string, or an
            // empty one when out of range. Numbers stay exactly as written.
            c.valor = c.esTexto ? compartidas.value(v.toInt()) : v;
        } else if (x.name() == QLatin1String("t")) {
            // An inline string's text comes in a <t> under the cell rather than in v.
            celdas[ref].valor = x.readElementText();
        }
    }
    return celdas;
}
