/*
 * Plays time.wav from the shop folder through one shared sound effect, unless setPlayer() has put
 * another function in its place; play() asks for that function first.
 */
#include "ui/TimeSound.h"

#include "io/ShopFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace TimeSound {

namespace {

std::function<bool()> &replaced()
{
    static std::function<bool()> player;
    return player;
}

bool playFile()
{
    static QSoundEffect *effect = nullptr;
    static QString source;
    const QString file = ShopFolder::file(QStringLiteral("time.wav"));
    if (!QFile::exists(file))
        return false;
    if (!effect) {
        // Lives with the application; a station without sound plays nothing.
        effect = new QSoundEffect(QCoreApplication::instance());
    }
    // The source is set again only when the path changes. The true below means the file exists,
    // not that a sound was heard.
    if (source != file) {
        source = file;
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
    return true;
}

}  // namespace

bool play()
{
    if (replaced())
        return replaced()();
    return playFile();
}

void setPlayer(std::function<bool()> player)
{
    replaced() = std::move(player);
}

}  // namespace TimeSound
