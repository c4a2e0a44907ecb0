// Banded reports laid out as pages of plain data, without a graphical interface: text widths
// and wrapping, bands that grow and break across pages, groups, regions, lists, the page count,
// bar codes and the output the program installs.
#include "platform/UCodigoBarras.h"
#include "platform/UInforme.h"
#include "platform/UMedidaTexto.h"
#include "platform/USalidaInformes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Informes;

namespace {

QString Golden(const QString &nombre)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/informes/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Fails with the dump written beside the build when it differs from the golden file.
void CompararConGolden(const TDocumento &doc, const QString &nombre)
{
    const QString volcado = doc.Volcar();
    if (volcado != Golden(nombre)) {
        QFile f(nombre);
        f.open(QIODevice::WriteOnly);
        f.write(volcado.toUtf8());
        ADD_FAILURE() << "el volcado difiere de informes/" << nombre.toStdString()
                      << "; el obtenido quedó en " << f.fileName().toStdString() << ":\n"
                      << volcado.toStdString();
    }
}

std::vector<const TTexto *> Textos(const TPagina &p)
{
    std::vector<const TTexto *> t;
    for (const TElemento &e : p.elementos)
        if (auto *x = std::get_if<TTexto>(&e))
            t.push_back(x);
    return t;
}

const TTexto *Buscar(const TPagina &p, const QString &texto)
{
    for (const TTexto *t : Textos(p))
        if (t->texto == texto)
            return t;
    return nullptr;
}

struct TSocioPrueba
{
    QString dependencia;
    QString codigo;
    QString nombre;
    QString cbu;
    int centavos;
};

const std::vector<TSocioPrueba> Socios = {
    {"LEGISLATURA", "000101", "PEREZ, JUAN", "", 150050},
    {"LEGISLATURA", "000102", "GOMEZ DE LA SERNA, MARIA ESTHER DEL CARMEN",
     "0110599520000001234567", 2000},
    {"LEGISLATURA", "000103", "ÑUÑEZ, JOSÉ", "", 99},
    {"HOSPITAL GARRAHAN", "000201", "FERNANDEZ, ANA", "2850590940090418135201", 100000},
    {"HOSPITAL GARRAHAN", "000202", "RODRIGUEZ, LUIS ALBERTO", "", 5},
    {"HOSPITAL GARRAHAN", "000203", "LOPEZ, PEDRO", "", 0},
    {"HOSPITAL GARRAHAN", "000204", "MARTINEZ, CARLA", "", 77777},
};

QString Importe(int centavos)
{
    return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// A small listing on a small paper so that it breaks across pages: a page header, a group per
// employer with its total, rows whose name wraps and whose CBU region shows only with a CBU,
// a summary and "Hoja n de m" at the foot.
TInforme Listado(const std::vector<TSocioPrueba> &socios)
{
    TInforme inf(QStringLiteral("Socios por dependencia"), TPapel::Medida(120, 90),
                 TMargenes{5, 5, 5, 5});
    auto totales = std::make_shared<std::map<QString, int>>();
    for (const TSocioPrueba &s : socios)
        (*totales)[s.dependencia] += s.centavos;
    inf.EncabezadoPagina(9, [](TBanda &b, int, int) {
        b.Texto(0, 0, b.Ancho(), QStringLiteral("SOCIOS POR DEPENDENCIA"), Arial(12, true),
                Alineacion::Centro);
        b.Linea(0, 7, b.Ancho(), 7);
    });
    inf.Grupo([&socios](int i) { return socios[i].dependencia; },
              [&socios](TBanda &b, int i) {
                  b.Texto(0, 1, 80, QStringLiteral("DEPENDENCIA: ") + socios[i].dependencia,
                          Arial(9, true));
              },
              [&socios, totales](TBanda &b, int i) {
                  b.Linea(70, 0.5, b.Ancho(), 0.5);
                  b.Texto(0, 1, 60, QStringLiteral("Total ") + socios[i].dependencia, Arial(9));
                  b.Texto(70, 1, b.Ancho() - 70, Importe(totales->at(socios[i].dependencia)),
                          Arial(9, true), Alineacion::Derecha);
                  b.Alto(7);
              });
    inf.Detalle(int(socios.size()), [&socios](TBanda &b, int i) {
        const TSocioPrueba &s = socios[i];
        b.Texto(0, 0, 14, s.codigo, Arial(9));
        b.TextoAjustado(15, 0, 50, s.nombre, Arial(9));
        b.Texto(70, 0, b.Ancho() - 70, Importe(s.centavos), Arial(9), Alineacion::Derecha);
        b.Region(15, 4, 80, 4, !s.cbu.isEmpty(), [&s](TBanda &r) {
            r.Texto(0, 0, 10, QStringLiteral("CBU:"), Arial(8, false, true));
            r.Texto(10, 0, 60, s.cbu, Arial(8));
        });
        b.Linea(0, 8.5, b.Ancho(), 8.5, 0.1);
        b.Alto(9);
    });
    inf.Resumen([totales](TBanda &b) {
        int total = 0;
        for (const auto &[dep, centavos] : *totales)
            total += centavos;
        b.Texto(0, 2, 60, QStringLiteral("TOTAL GENERAL"), Arial(10, true));
        b.Texto(70, 2, b.Ancho() - 70, Importe(total), Arial(10, true), Alineacion::Derecha);
    });
    inf.PiePagina(5, [](TBanda &b, int pagina, int paginas) {
        b.Texto(0, 1, b.Ancho(), QStringLiteral("Hoja %1 de %2").arg(pagina).arg(paginas), Arial(8),
                Alineacion::Derecha);
    });
    return inf;
}

} // namespace

TEST(Informe, AnchoDeTextosYLineas)
{
    // "Hola" in Arial 10: (1479 + 1139 + 455 + 1139) / 2048 em of 10 pt.
    EXPECT_NEAR(AnchoTexto("Hola", Arial(10)), 4212.0 / 2048 * 10 * 25.4 / 72, 1e-9);
    EXPECT_GT(AnchoTexto("Hola", Arial(10, true)), AnchoTexto("Hola", Arial(10)));
    EXPECT_DOUBLE_EQ(AnchoTexto("Hola", Arial(10, false, true)), AnchoTexto("Hola", Arial(10)));
    EXPECT_DOUBLE_EQ(AnchoTexto("iiii", TFuente{"Courier New", 10}),
                     AnchoTexto("WWWW", TFuente{"Courier New", 10}));
    EXPECT_DOUBLE_EQ(AnchoTexto("Ñandú €", Arial(12)) * 2, AnchoTexto("Ñandú €", Arial(24)));
    EXPECT_NEAR(AltoLinea(Arial(10)), 4.06, 0.01);
}

TEST(Informe, PartirEnLineas)
{
    struct Caso
    {
        QString texto;
        double ancho;
        QStringList lineas;
    };
    // "GOMEZ DE LA " is 20.8 mm and "GOMEZ DE LA SERNA" 30.2 mm in Arial 9.
    const std::vector<Caso> casos = {
        {"GOMEZ DE LA SERNA", 100, {"GOMEZ DE LA SERNA"}},
        {"GOMEZ DE LA SERNA", 25, {"GOMEZ DE LA", "SERNA"}},
        {"GOMEZ  DE   LA SERNA", 25, {"GOMEZ DE LA", "SERNA"}},
        {"uno\ndos tres\r\n\ncuatro", 100, {"uno", "dos tres", "", "cuatro"}},
        {"", 50, {""}},
        {"0110599520000001234567", 15, {"01105995", "20000001", "234567"}},
        {"A B", 0.1, {"A", "B"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QStringList lineas = PartirEnLineas(c.texto, Arial(9), c.ancho);
        EXPECT_EQ(lineas, c.lineas);
        for (const QString &l : lineas)
            if (l.size() > 1)
                EXPECT_LE(AnchoTexto(l, Arial(9)), c.ancho + 1e-6) << l.toStdString();
    }
}

TEST(Informe, ListadoConGruposYHojaNDeM)
{
    const TDocumento doc = Listado(Socios).Componer();
    CompararConGolden(doc, QStringLiteral("listado.txt"));

    ASSERT_EQ(doc.paginas.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const TTexto *pie = Buscar(doc.paginas[p], QStringLiteral("Hoja %1 de 2").arg(p + 1));
        ASSERT_NE(pie, nullptr);
        EXPECT_NEAR(pie->caja.top(), doc.AltoUtil() - 5 + 1, 1e-9) << "al pie de la hoja";
        ASSERT_NE(Buscar(doc.paginas[p], QStringLiteral("SOCIOS POR DEPENDENCIA")), nullptr);
    }
    // Nothing of the body enters the header or the footer.
    for (const TPagina &p : doc.paginas)
        for (const TTexto *t : Textos(p))
            if (t->texto != "SOCIOS POR DEPENDENCIA" && !t->texto.startsWith("Hoja "))
                EXPECT_TRUE(t->caja.top() >= 9 - 1e-9 && t->caja.bottom() <= doc.AltoUtil() - 5)
                    << t->texto.toStdString();
}

TEST(Informe, BandasQueCrecenYRegiones)
{
    TBanda b(100);
    b.Alto(10);
    b.Texto(0, 0, 20, "fijo");
    // Three lines where the design gives one: what is placed after it and below it moves down
    // by two lines; what is beside it does not.
    const double alto = b.TextoAjustado(20, 0, 12, "uno dos tres", Arial(10));
    const double linea = AltoLinea(Arial(10));
    EXPECT_DOUBLE_EQ(alto, 3 * linea);
    b.Texto(60, 0, 20, "al lado");
    b.Texto(0, 5, 20, "debajo");
    // A hidden region moves what is below it up by its height.
    b.Region(0, 10, 50, 6, false, [](TBanda &r) { r.Texto(0, 0, 50, "oculta"); });
    b.Texto(0, 16, 20, "tras la region");
    b.Caja(0, 0, 100, 20);

    std::map<QString, double> y;
    for (const TElemento &e : b.Elementos())
        if (auto *t = std::get_if<TTexto>(&e))
            y[t->texto] = t->caja.top();
    EXPECT_EQ(y.count("oculta"), 0u);
    EXPECT_DOUBLE_EQ(y["fijo"], 0);
    EXPECT_DOUBLE_EQ(y["al lado"], 0);
    EXPECT_DOUBLE_EQ(y["debajo"], 5 + 2 * linea);
    EXPECT_DOUBLE_EQ(y["tras la region"], 16 + 2 * linea - 6);
    const TCaja &caja = std::get<TCaja>(b.Elementos().back());
    EXPECT_DOUBLE_EQ(caja.rect.height(), 20 + 2 * linea - 6) << "el recuadro sigue a su contenido";
    EXPECT_DOUBLE_EQ(b.AltoFinal(), y["tras la region"] + linea);

    // A list (sub-report) with its rows stacked; what follows it moves down by its height.
    TBanda l(100);
    l.Texto(0, 0, 30, "Formularios Presentados:");
    l.Lista(
        40, 0, 60, 3, [](TBanda &r, int i) { r.Texto(0, 0, 60, QString::number(i), Arial(8)); },
        AltoLinea(Arial(10)));
    l.Region(0, 5, 100, 5, true, [](TBanda &r) { r.Texto(0, 0, 30, "CBU:"); });
    std::vector<std::pair<QString, QPointF>> pos;
    for (const TElemento &e : l.Elementos())
        if (auto *t = std::get_if<TTexto>(&e))
            pos.emplace_back(t->texto, t->caja.topLeft());
    const double fila = AltoLinea(Arial(8));
    ASSERT_EQ(pos.size(), 5u);
    EXPECT_EQ(pos[1], std::make_pair(QString("0"), QPointF(40, 0)));
    EXPECT_EQ(pos[3], std::make_pair(QString("2"), QPointF(40, 2 * fila)));
    EXPECT_DOUBLE_EQ(pos[4].second.y(), 5 + 3 * fila - AltoLinea(Arial(10)));
}

TEST(Informe, SaltosDePagina)
{
    // Body of 50 mm: rows of 20 mm, one of 130 mm made of 13 texts 10 mm apart, a group header
    // that would be left alone at the foot, and a row that asks for a page of its own.
    const std::vector<double> altos = {20, 20, 130, 5, 20, 20};
    TInforme inf("saltos", TPapel::Medida(100, 60), TMargenes{5, 5, 5, 5});
    inf.Grupo([](int i) { return QString(i < 4   ? "A"
                                         : i < 5 ? "B"
                                                 : "C"); },
              [](TBanda &b, int i) {
                  b.Texto(0, 0, 50, QString("grupo %1").arg(i));
                  b.Alto(8);
              });
    inf.Detalle(int(altos.size()), [&](TBanda &b, int i) {
        for (int k = 0; k * 10 < altos[i]; ++k)
            b.Texto(0, k * 10, 50, QString("fila %1.%2").arg(i).arg(k));
        b.Alto(altos[i]);
        if (i == 5)
            b.NuevaPagina();
    });
    const TDocumento doc = inf.Componer();
    std::vector<QStringList> hojas;
    for (const TPagina &p : doc.paginas) {
        QStringList h;
        for (const TTexto *t : Textos(p))
            h << QString("%1@%2").arg(t->texto).arg(t->caja.top());
        hojas.push_back(h);
    }
    const std::vector<QStringList> esperado = {
        {"grupo 0@0", "fila 0.0@8", "fila 0.1@18", "fila 1.0@28", "fila 1.1@38"},
        // The tall row is cut between its texts and goes on from the next page's top.
        {"fila 2.0@0", "fila 2.1@10", "fila 2.2@20", "fila 2.3@30", "fila 2.4@40"},
        {"fila 2.5@0", "fila 2.6@10", "fila 2.7@20", "fila 2.8@30", "fila 2.9@40"},
        // Group B's header would fit under row 3, its first row would not: both go on.
        {"fila 2.10@0", "fila 2.11@10", "fila 2.12@20", "fila 3.0@30"},
        {"grupo 4@0", "fila 4.0@8", "fila 4.1@18"},
        // Group C's header goes with its row to the page that row asks for.
        {"grupo 5@0", "fila 5.0@8", "fila 5.1@18"},
    };
    EXPECT_EQ(hojas, esperado);
}

TEST(Informe, PapelesYMargenes)
{
    TDocumento comprobante;
    comprobante.papel = TPapel::Comprobante();
    comprobante.margenes = TMargenes{8, 6.35, 6.35, 3};
    EXPECT_DOUBLE_EQ(comprobante.AnchoUtil(), 210 - 14.35);
    EXPECT_DOUBLE_EQ(comprobante.AltoUtil(), 175 - 9.35);
    TDocumento apaisado;
    apaisado.papel = TPapel::A4(Orientacion::Apaisada);
    EXPECT_DOUBLE_EQ(apaisado.papel.AnchoHoja(), 297);
    EXPECT_DOUBLE_EQ(apaisado.AnchoUtil(), 297 - 2 * 6.35);
    EXPECT_DOUBLE_EQ(TPapel::Carta().AltoHoja(), 279.4);

    // A report with no rows still has its page, with header and footer.
    TInforme vacio("vacío", TPapel::Carta());
    vacio.PiePagina(
        5, [](TBanda &b, int n, int m) { b.Texto(0, 0, 50, QString("%1/%2").arg(n).arg(m)); });
    const TDocumento doc = vacio.Componer();
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_NE(Buscar(doc.paginas[0], "1/1"), nullptr);
}

TEST(Informe, CodigoDeBarrasInterleaved2de5)
{
    EXPECT_EQ(DigitosInterleaved2de5("1234"), "1234");
    EXPECT_EQ(DigitosInterleaved2de5("123"), "0123");
    for (const QString &malo : {QString("12A4"), QString("12 4"), QString("-12"), QString("")}) {
        try {
            BarrasInterleaved2de5(malo, 40, 10);
            ADD_FAILURE() << "debía rechazar " << malo.toStdString();
        } catch (const ECodigoBarras &e) {
            EXPECT_EQ(e.Mensaje(), malo.isEmpty()
                                       ? QString("El código de barras no tiene dígitos")
                                       : "El código de barras sólo admite dígitos: " + malo);
        }
    }

    // "1234": start, the pairs 12 and 34 (bars from the first digit, spaces from the second:
    // 1 = WNNNW, 2 = NWNNW, 3 = WWNNN, 4 = NNWNW) and stop.
    const auto barras = BarrasInterleaved2de5("1234", 47, 27);
    ASSERT_EQ(barras.size(), 14u);
    double angosto = 1e9, ancho = 0;
    for (const QRectF &r : barras) {
        angosto = std::min(angosto, r.width());
        ancho = std::max(ancho, r.width());
        EXPECT_DOUBLE_EQ(r.top(), 0);
        EXPECT_DOUBLE_EQ(r.height(), 27);
    }
    EXPECT_GE(ancho / angosto, 2.0);
    EXPECT_LE(ancho / angosto, 3.0);
    const auto clase = [&](double w) {
        return std::abs(w - angosto) < std::abs(w - ancho) ? 'N' : 'W';
    };
    QString patronBarras, patronEspacios;
    for (size_t i = 0; i < barras.size(); ++i) {
        patronBarras += clase(barras[i].width());
        if (i + 1 < barras.size())
            patronEspacios += clase(barras[i + 1].left() - barras[i].right());
    }
    EXPECT_EQ(patronBarras, "NN"
                            "WNNNW"
                            "WWNNN"
                            "WN");
    EXPECT_EQ(patronEspacios, "NN"
                              "NWNNW"
                              "NNWNW"
                              "N");
    EXPECT_DOUBLE_EQ(barras.front().left(), 0);
    EXPECT_NEAR(barras.back().right(), 47, 1e-4);
    // An odd length is the same symbol as with its leading zero.
    EXPECT_EQ(BarrasInterleaved2de5("123", 47, 27), BarrasInterleaved2de5("0123", 47, 27));

    // In a band: filled bars inside the box, moved with the band.
    TBanda b(100);
    b.CodigoBarras(10, 5, 47, 27, "00012345");
    ASSERT_FALSE(b.Elementos().empty());
    for (const TElemento &e : b.Elementos()) {
        const TCaja &c = std::get<TCaja>(e);
        EXPECT_TRUE(c.relleno);
        EXPECT_GE(c.rect.left(), 10 - 1e-6);
        EXPECT_LE(c.rect.right(), 57 + 1e-4);
        EXPECT_DOUBLE_EQ(c.rect.top(), 5);
    }
}

TEST(Informe, SalidaInstalada)
{
    const TInforme inf = Listado(Socios);
    try {
        inf.Imprimir();
        ADD_FAILURE() << "sin salida instalada no se imprime";
    } catch (const EImpresion &e) {
        EXPECT_EQ(e.Mensaje(), "No hay una salida de impresión instalada");
    }
    TSalidaMemoria memoria;
    {
        TSalidaInstalada instalada(memoria);
        inf.Imprimir();
        inf.VistaPrevia();
        inf.GuardarPdf("/tmp/x.pdf");
        memoria.falla = "No hay una impresora predeterminada";
        EXPECT_THROW(inf.Imprimir(), EImpresion);
    }
    ASSERT_EQ(memoria.impresos.size(), 1u);
    EXPECT_EQ(memoria.impresos[0].Volcar(), inf.Componer().Volcar());
    EXPECT_EQ(memoria.previstos.size(), 1u);
    EXPECT_EQ(memoria.pdfs.at(0).first, "/tmp/x.pdf");
    EXPECT_THROW(inf.Imprimir(), EImpresion) << "la salida anterior vuelve al dejar el ámbito";
}
