// hangarnet-art DATA_DIR [CONTACT_SHEET.png]: draws every picture and sound of the program
// folder into DATA_DIR (the repository's data/ folder) and, optionally, a contact sheet.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <cmath>
#include <cstdio>

#include "app_icons.h"
#include "contact_sheet.h"
#include "emblems.h"
#include "encoders.h"
#include "kit.h"

using namespace art;

namespace {

// mkpath creates every missing parent and also succeeds when the folder already exists. Any
// failure ends the program with status 1, so no later write can run into a missing folder.
void ensureDir(const QString& path) {
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Truncate makes a rerun replace a longer old file completely. A short write counts as a failure,
// just like a failed open, and ends the program with status 1.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Uses CRLF line endings and describes a black page with no content. main writes it to
// Log/Lobby.htm.
const char* kStartPage =
    "<!DOCTYPE html>\r\n"
    "<html>\r\n"
    "<head><meta charset=\"utf-8\"><title>Hangarnet</title></head>\r\n"
    "<body bgcolor=\"#000000\" text=\"#FFFFFF\" style=\"background:#000000; margin:0\">\r\n"
    "</body>\r\n"
    "</html>\r\n";

// Reads a written GIF back with Qt's decoder: every frame there, colours close to the drawing.
void verifyGif(const Anim& anim, const QString& path) {
    QImageReader reader(path);
    int frames = 0;
    double worst = 0;
    QImage frame;
    while (reader.read(&frame)) {
        // Decoded frames beyond the drawn count are neither compared nor counted. The frame-count
        // check below therefore only catches frames that came back missing.
        if (frames >= int(anim.frames.size())) break;
        const QImage want = anim.frames[frames].convertToFormat(QImage::Format_ARGB32);
        const QImage got = frame.convertToFormat(QImage::Format_ARGB32);
        double diff = 0;
        int n = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = want.pixel(x, y), b = got.pixel(x, y);
                // Only nearly opaque pixels of the drawing are compared. A GIF stores transparency
                // as on or off, so soft-edged and transparent pixels can come back as any palette
                // colour.
                if (qAlpha(a) < 250) continue;
                // Sum of the absolute channel differences, from 0 to 765 per pixel.
                diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                        std::abs(qBlue(a) - qBlue(b));
                ++n;
            }
        // Mean error per compared pixel in this frame. A frame with no opaque pixel counts as 0,
        // and worst keeps the largest mean over all frames.
        worst = std::max(worst, n ? diff / n : 0.0);
        ++frames;
    }
    // The limit is a mean of 12 summed over three channels. Every channel off by exactly 4 gives
    // 12 and still passes; a mean of 12.1 fails.
    if (frames != int(anim.frames.size()) || worst > 12.0) {
        std::fprintf(stderr, "%s: read back %d of %zu frames, mean error %.1f\n", qPrintable(path),
                     frames, anim.frames.size(), worst);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [CONTACT_SHEET.png]\n", argv[0]);
        return 2;
    }
    // Must be set before QGuiApplication is constructed, because the platform plugin is chosen
    // then. The generator therefore runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Fonts are loaded only after the application object exists, since Qt's font handling needs
    // it.
    loadFonts();

    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString skin = out + "/skin", picker = out + "/skin/picker", images = out + "/Log/Images",
                  sounds = out + "/sounds";
    // skin/picker lies inside skin, and mkpath would create both anyway. All four folders exist
    // before any file is written.
    for (const QString& d : {skin, picker, images, sounds})
        ensureDir(d);

    Artwork a;
    a.background = makeBackground();
    a.buttons = makeButtonStrips();
    a.lists = makeImageLists();
    a.smileys = makeSmileys();
    a.quickGlyphs = makeQuickGlyphs();
    a.logo = logoPicture();
    a.icon = iconPicture(128);
    a.appIcons = appIcons();
    a.sounds = makeSounds();

    writeBmp24(a.background, skin + "/bg.bmp");
    for (const Strip& s : a.buttons)
        writeBmp24(s.image, skin + "/" + s.name);
    for (const Strip& s : a.lists)
        writeBmp24(s.image, skin + "/" + s.name);
    writeBmp24(a.quickGlyphs, skin + "/quick.bmp");
    for (const Smiley& s : a.smileys) {
        writeGif(s.anim, images + "/" + s.file);
        // Only the Images copy is read back. The picker copy is written from the same Anim and is
        // not checked again.
        verifyGif(s.anim, images + "/" + s.file);
        writeGif(s.anim, picker + "/" + s.file);
    }
    writeQtImage(a.logo, images + "/logo.jpg", "jpeg", 92);
    writeQtImage(a.icon, out + "/hangarnet.png", "png");
    for (const SizedIcon& icon : a.appIcons) {
        // %2 is used twice, so both dimensions get the size: a size of 48 gives
        // icons/hicolor/48x48/apps.
        const QString folder = QString("%1/icons/hicolor/%2x%2/apps").arg(out).arg(icon.size);
        ensureDir(folder);
        writeQtImage(icon.image, folder + "/hangarnet.png", "png");
    }
    writeText(out + "/Log/Lobby.htm", kStartPage);
    for (const Sound& s : a.sounds)
        writeWav(s.samples, kSampleRate, sounds + "/" + s.file);

    // The contact sheet is drawn only when a second argument is given, after all data files are
    // written.
    if (argc > 2) writeQtImage(contactSheet(a), QString::fromLocal8Bit(argv[2]), "png");
    return 0;
}
