#pragma once

#include "media_edit/AffineTransform.h"
#include "media_edit/Asset.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

/// Movie tools: a still at a time, displayed sizes, the transforms that make a movie cover a square, and the file
/// checks. All synchronous; any thread.
namespace ZRVideoTool {

/// The exact picture at the time, as stored (not turned upright), at most `maximumSize`; a start of 0 reads 0.3 s,
/// past the black of a fade-in. Null for no asset or no picture.
QImage buildThumbForAsset(const std::shared_ptr<const media_edit::Asset>& asset, QSize maximumSize,
                          media_edit::MediaTime start);
/// The first video track's size as displayed; zero without video.
QSizeF getVideoSize(const media_edit::Asset* asset);
/// The displayed picture scaled to cover a square as wide as the screen (`screenWidth`, or the device's).
QSizeF getPlayerSize(const media_edit::Asset* asset, double screenWidth = 0);
/// The scale at which a picture covers the base; 0 for an empty picture.
double calcVideoRatio(QSizeF videoSize, QSizeF baseSize);
/// The first video track upright, scaled to cover the base from its top-left corner; identity without a picture.
media_edit::AffineTransform buildTransformFor(const media_edit::Asset* asset, QSizeF baseSize);
media_edit::AffineTransform buildTransformFor(const media_edit::Asset* asset, QSizeF baseSize,
                                              const media_edit::AffineTransform& move);
/// A quarter turn clockwise on screen that stays inside a square base.
media_edit::AffineTransform rotateTransformMPI2(const media_edit::AffineTransform& transform, QSizeF baseSize);
/// Each of the six numbers within 0.0001.
bool isTransformEqual(const media_edit::AffineTransform& x, const media_edit::AffineTransform& y);
/// Whether a movie with a picture and a length is at the path; a file that is not one is deleted.
bool isCorrectVideo(const QString& path);
/// Whether a file with sound is at the path; a file that is not one is deleted.
bool isCorrectAudio(const QString& path);
/// The movie check without deleting anything.
bool isPlayableVideo(const QString& path);

} // namespace ZRVideoTool
