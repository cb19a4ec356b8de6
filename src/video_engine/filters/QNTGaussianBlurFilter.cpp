/*
 * Blurs a picture with a Gaussian kernel split into two one-dimensional passes. Setting a radius
 * derives a sample radius from sigma, writes the text of a vertex and a fragment shader with the
 * weights baked in, and keeps the same weights in kernel_. Each render first tries
 * blurOnTheProcessor, which works from kernel_ and writes straight into the second stage's output
 * texture; where its conditions fail, the two-pass draw runs instead. The shaders and kernel_ must
 * therefore describe the same blur, and shaders given from outside clear kernel_.
 */
#include "video_engine/filters/QNTGaussianBlurFilter.h"

#include "video_engine/gl/EngineLog.h"
#include "video_engine/kernels/BlurKernels.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Text beyond 511 characters would be cut, so the shaders are put together from pieces formatted
// one at a time. The arguments must match the pattern's types exactly: %lu needs an unsigned long.
QString format(const char* pattern, auto... values) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return QString::fromLatin1(buffer);
}

constexpr const char* kVertexHeader =
    "     attribute vec4 position;\n     attribute vec4 inputTextureCoordinate;\n     \n     uniform float "
    "texelWidthOffset;\n     uniform float texelHeightOffset;\n     \n     varying vec2 blurCoordinates[%lu];\n     "
    "\n     void main()\n     {\n     gl_Position = position;\n     \n     vec2 singleStepOffset = "
    "vec2(texelWidthOffset, texelHeightOffset);\n";
constexpr const char* kVertexCentre = "blurCoordinates[0] = inputTextureCoordinate.xy;\n";
constexpr const char* kVertexPair =
    "         blurCoordinates[%lu] = inputTextureCoordinate.xy + singleStepOffset * %f;\n         "
    "blurCoordinates[%lu] = inputTextureCoordinate.xy - singleStepOffset * %f;\n";
constexpr const char* kVertexEnd = "}\n";
constexpr const char* kFragmentHeader =
    "     uniform sampler2D inputImageTexture;\n     uniform highp float texelWidthOffset;\n     uniform highp float "
    "texelHeightOffset;\n     \n     varying highp vec2 blurCoordinates[%lu];\n     \n     void main()\n     {\n     "
    "lowp vec4 sum = vec4(0.0);\n";
constexpr const char* kFragmentCentre = "sum += texture2D(inputImageTexture, blurCoordinates[0]) * %f;\n";
constexpr const char* kFragmentTap = "sum += texture2D(inputImageTexture, blurCoordinates[%lu]) * %f;\n";
constexpr const char* kFragmentStep = "highp vec2 singleStepOffset = vec2(texelWidthOffset, texelHeightOffset);\n";
constexpr const char* kFragmentFarPlus =
    "sum += texture2D(inputImageTexture, blurCoordinates[0] + singleStepOffset * %f) * %f;\n";
constexpr const char* kFragmentFarMinus =
    "sum += texture2D(inputImageTexture, blurCoordinates[0] - singleStepOffset * %f) * %f;\n";
constexpr const char* kFragmentEnd = "     gl_FragColor = sum;\n     }\n";
// Seven pairs and the centre take 15 varying coordinates. Pairs further out are worked out in the
// fragment shader, so a large radius does not need more varyings.
constexpr unsigned long kPairsThroughCoordinates = 7;

// One switch shared by all blur filters, read at each render.
bool blursOnTheProcessor = true;

GLint textureParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

/// How the bound texture's storage stands to the colours it samples: as they are (0), red and blue traded (1), or
/// otherwise (-1).
int storedOrder() {
    // Without ES 3 there are no swizzle parameters to ask for, so the storage order is taken as
    // the sampled order.
    if (!QNTVBGPUContext::deviceSupportsES3())
        return 0;
    const GLint red = textureParameter(GL_TEXTURE_SWIZZLE_R), green = textureParameter(GL_TEXTURE_SWIZZLE_G),
                blue = textureParameter(GL_TEXTURE_SWIZZLE_B), alpha = textureParameter(GL_TEXTURE_SWIZZLE_A);
    if (green != GL_GREEN || alpha != GL_ALPHA)
        return -1;
    if (red == GL_RED && blue == GL_BLUE)
        return 0;
    return red == GL_BLUE && blue == GL_RED ? 1 : -1;
}

// Joins neighbouring taps two by two: with linear filtering, one read between two texels returns
// their weighted mix. Pair k covers the texels at distances 2k + 1 and 2k + 2 and is read once on
// each side of the centre.
struct Pairs {
    std::vector<float> weights;
    unsigned long total = 0;   ///< T
    unsigned long through = 0; ///< n
    float weight(unsigned long k) const { return weights[2 * k + 1] + weights[2 * k + 2]; }
    // The read lies nearer the heavier texel. For radius 4 and sigma 2, pair 0 has weight 0.304 at
    // 1.407 texels and pair 1 has 0.094 at 3.294, so nine taps become five reads.
    float offset(unsigned long k) const {
        const float a = weights[2 * k + 1], b = weights[2 * k + 2];
        return (static_cast<float>(2 * k + 1) * a + static_cast<float>(2 * k + 2) * b) / (a + b);
    }
};

Pairs pairsFor(unsigned radius, double sigma) {
    Pairs pairs;
    pairs.weights = QNTGaussianBlurFilter::weights(radius, sigma);
    pairs.weights.resize(static_cast<std::size_t>(radius) + 2, 0.0F); // an odd radius reads one past wR
    // Radius 5 makes three pairs, the last of texel 5 and the added zero, which puts its read
    // exactly on texel 5. Radius 16 makes eight, seven of them through coordinates.
    pairs.total = radius / 2 + radius % 2;
    pairs.through = std::min(pairs.total, kPairsThroughCoordinates);
    return pairs;
}

} // namespace

// Returns one side of the symmetric kernel, the centre at index 0 and radius + 1 values in all.
// Sigma must not be zero, as it is divided by.
std::vector<float> QNTGaussianBlurFilter::weights(unsigned radius, double sigma) {
    std::vector<float> weights(radius + 1);
    float sum = 0;
    for (unsigned i = 0; i <= radius; ++i) {
        weights[i] = static_cast<float>((1.0 / std::sqrt(2.0 * M_PI * sigma * sigma)) *
                                        std::exp(-(static_cast<double>(i) * i) / (2.0 * sigma * sigma)));
        // Every weight but the centre is used on both sides, so it counts twice. After the
        // division the whole kernel adds up to 1 and the blur keeps the picture's brightness.
        sum += i == 0 ? weights[i] : 2.0F * weights[i];
    }
    for (float& weight : weights)
        weight /= sum;
    return weights;
}

// Must be given the same radius and sigma as the fragment shader: the size of blurCoordinates has
// to agree for the two to link, and the offsets written here belong to the pair weights written
// there. Radius 6 makes three pairs and seven coordinates.
std::optional<QString> QNTGaussianBlurFilter::vertexShaderForOptimizedBlur(unsigned radius, double sigma) {
    if (radius < 1)
        return std::nullopt;
    const Pairs pairs = pairsFor(radius, sigma);
    QString text = format(kVertexHeader, 2 * pairs.through + 1) + QString::fromLatin1(kVertexCentre);
    for (unsigned long k = 0; k < pairs.through; ++k) {
        const double offset = pairs.offset(k);
        text += format(kVertexPair, 2 * k + 1, offset, 2 * k + 2, offset);
    }
    return text + QString::fromLatin1(kVertexEnd);
}

std::optional<QString> QNTGaussianBlurFilter::fragmentShaderForOptimizedBlur(unsigned radius, double sigma) {
    if (radius < 1)
        return std::nullopt;
    const Pairs pairs = pairsFor(radius, sigma);
    QString text =
        format(kFragmentHeader, 2 * pairs.through + 1) + format(kFragmentCentre, static_cast<double>(pairs.weights[0]));
    for (unsigned long k = 0; k < pairs.through; ++k) {
        const double weight = pairs.weight(k);
        text += format(kFragmentTap, 2 * k + 1, weight) + format(kFragmentTap, 2 * k + 2, weight);
    }
    // Radius 18 has nine pairs: seven came through coordinates, and pairs 7 and 8 are read here at
    // offsets from the centre. The step is declared once, before its first use.
    if (pairs.total > pairs.through) {
        text += QString::fromLatin1(kFragmentStep);
        for (unsigned long k = pairs.through; k < pairs.total; ++k) {
            const double weight = pairs.weight(k), offset = pairs.offset(k);
            text += format(kFragmentFarPlus, offset, weight) + format(kFragmentFarMinus, offset, weight);
        }
    }
    return text + QString::fromLatin1(kFragmentEnd);
}

// One coordinate for each texel, with no joining of pairs, so sigma plays no part in the
// positions. Radius 4 gives nine: index 0 lies four steps before the centre, index 4 on it and
// index 8 four steps after it.
std::optional<QString> QNTGaussianBlurFilter::vertexShaderForStandardBlur(unsigned radius, double) {
    if (radius < 1)
        return std::nullopt;
    QString text = format(kVertexHeader, 2ul * radius + 1);
    for (long i = 0; i <= 2L * radius; ++i) {
        if (i < static_cast<long>(radius))
            text += format("blurCoordinates[%ld] = inputTextureCoordinate.xy - singleStepOffset * %f;\n", i,
                           static_cast<double>(radius - i));
        else if (i == static_cast<long>(radius))
            text += format("blurCoordinates[%ld] = inputTextureCoordinate.xy;\n", i);
        else
            text += format("blurCoordinates[%ld] = inputTextureCoordinate.xy + singleStepOffset * %f;\n", i,
                           static_cast<double>(i - radius));
    }
    return text + QString::fromLatin1(kVertexEnd);
}

std::optional<QString> QNTGaussianBlurFilter::fragmentShaderForStandardBlur(unsigned radius, double sigma) {
    if (radius < 1)
        return std::nullopt;
    const auto w = weights(radius, sigma);
    QString text = format("     uniform sampler2D inputImageTexture;\n     \n     varying highp vec2 "
                          "blurCoordinates[%lu];\n     \n     void main()\n     {\n     lowp vec4 sum = vec4(0.0);\n",
                          2ul * radius + 1);
    // The weights hold one side, so the index is the distance from the centre: with radius 4, taps
    // 1 and 7 both use w[3]. The signed casts let the difference go below zero before labs.
    for (unsigned long j = 0; j <= 2ul * radius; ++j)
        text += format(kFragmentTap, j,
                       static_cast<double>(
                           w[static_cast<std::size_t>(std::labs(static_cast<long>(j) - static_cast<long>(radius)))]));
    return text + QString::fromLatin1(kFragmentEnd);
}

// Solves the Gaussian for the distance where its weight falls to 1/256, then rounds down and up to
// an even number so that the taps pair off. Sigma 2 gives 5.61, then 5, then 6.
unsigned QNTGaussianBlurFilter::sampleRadiusFor(double sigma) {
    const double inner = -2.0 * sigma * sigma * std::log(std::sqrt(2.0 * M_PI * sigma * sigma) / 256.0);
    const double root = std::floor(std::sqrt(inner));
    // Sigma 0 gives NaN here. So does a sigma of 103 or more, whose weight is below 1/256 even at
    // the centre, making the root one of a negative number. Both answer 0, which the shader
    // builders refuse.
    if (!std::isfinite(root) || root < 0)
        return 0;
    auto radius = static_cast<unsigned>(root);
    return radius + radius % 2;
}

// Starts as a blur of sigma 2 cut at radius 4. Dereferencing the optionals holds because the
// builders return a text for any radius from 1 up.
QNTGaussianBlurFilter::QNTGaussianBlurFilter()
    : QNTGaussianBlurFilter(*vertexShaderForOptimizedBlur(4, 2.0), *fragmentShaderForOptimizedBlur(4, 2.0),
                            *vertexShaderForOptimizedBlur(4, 2.0), *fragmentShaderForOptimizedBlur(4, 2.0)) {
    // Set after the delegated constructor, so that the processor path knows the kernel the shaders
    // were written with. Filters built from other shaders do not get one here.
    kernel_ = weights(4, 2.0);
}

QNTGaussianBlurFilter::~QNTGaussianBlurFilter() {
    gl_objects::deleteFramebuffer(readFramebuffer_);
}

void QNTGaussianBlurFilter::setBlursOnTheProcessor(bool onTheProcessor) {
    blursOnTheProcessor = onTheProcessor;
}

QNTGaussianBlurFilter::QNTGaussianBlurFilter(const QString& firstVertex, const QString& firstFragment,
                                             const QString& secondVertex, const QString& secondFragment)
    : QNTTwoPassTextureSamplingFilter(firstVertex, firstFragment, secondVertex, secondFragment) {
    runSynchronouslyOnContextQueue([&] {
        if (filterProgram_) {
            blurRadiusUniform_ = filterProgram_->uniformIndex("blurRadius");
            // Shaders that declare stepIndex can tell the passes apart by it: 1 in the first, 2 in
            // the second. The generated shaders declare neither this uniform nor blurRadius.
            stepUniform1_ = filterProgram_->uniformIndex("stepIndex");
            setInteger(1, stepUniform1_, 0);
        }
        if (secondFilterProgram_) {
            stepUniform2_ = secondFilterProgram_->uniformIndex("stepIndex");
            setInteger(2, stepUniform2_, 1);
        }
        QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
    });
    setTexelSpacingMultiplier(1.0);
}

// The spacing stretches the step between reads, so the size setup runs again. Any value but 1 also
// rules out the processor path, whose kernel works one texel apart.
void QNTGaussianBlurFilter::setTexelSpacingMultiplier(double multiplier) {
    texelSpacingMultiplier_ = multiplier;
    verticalTexelSpacing_ = multiplier;
    horizontalTexelSpacing_ = multiplier;
    setupFilterForSize(sizeOfFBO());
}

void QNTGaussianBlurFilter::setBlurRadiusInPixels(double value) {
    // The value serves as sigma, rounded first: 2.4 after 2 changes nothing and builds no new
    // shaders. 0.4 becomes 0, which has no kernel.
    const double sigma = std::round(value);
    if (sigma == blurRadiusInPixels_)
        return;
    // Stored before the kernel is known to exist, so asking again for a value without one returns
    // early instead of warning each time.
    blurRadiusInPixels_ = sigma;
    const unsigned radius = sampleRadiusFor(sigma);
    const auto vertex = vertexShaderForOptimizedBlur(radius, sigma);
    const auto fragment = fragmentShaderForOptimizedBlur(radius, sigma);
    if (!vertex || !fragment) {
        // No kernel for this sigma: rather than drawing without a program, the picture goes through untouched.
        qCWarning(lcEngine, "A blur of %g pixels has no kernel: the blur hands its picture on", value);
        runSynchronouslyOnContextQueue([&] {
            filterProgram_.reset();
            secondFilterProgram_.reset();
        });
        // With kernel_ empty, blurOnTheProcessor declines too, so neither path goes on with the
        // former blur.
        kernel_.reset();
        return;
    }
    switchToVertexShader(*vertex, *fragment);
    // Must follow the switch, which clears kernel_. Set before it, the weights would be lost and
    // the processor path would stay off.
    kernel_ = weights(radius, sigma);
}

void QNTGaussianBlurFilter::switchToVertexShader(const QString& vertexShader, const QString& fragmentShader) {
    kernel_.reset(); // what these shaders do is theirs to say
    runSynchronouslyOnContextQueue([&] {
        filterProgram_ = programFor(vertexShader, fragmentShader);
        // One program serves both passes, since the shader steps in whichever direction
        // texelWidthOffset and texelHeightOffset give it.
        secondFilterProgram_ = filterProgram_;
        if (filterProgram_) {
            // The uniform locations belong to the program, so they are looked up again before the
            // size setup below.
            lookUpTexelOffsets();
            QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
            enableAttributes(filterProgram_);
        }
        setupFilterForSize(sizeOfFBO());
        glFinish();
    });
}

// Feeds the blurRadius uniform alone; the kernel and the generated shaders follow
// setBlurRadiusInPixels.
void QNTGaussianBlurFilter::setBlurRadius(int radius) {
    blurRadius_ = radius;
    setInteger(radius, blurRadiusUniform_, 0);
}

// Returns true once the finished blur is in the second stage's output texture. Every false comes
// before that texture is touched, so the caller can still draw the picture the usual way.
bool QNTGaussianBlurFilter::blurOnTheProcessor(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                               GLuint sourceTexture) {
    // Only the generated kernel over the picture as it lies, one texel apart, into an 8-bit texture of its size.
    if (!blursOnTheProcessor || !kernel_ || kernel_->size() > engine_kernels::kLargestBlurRadius + 1 ||
        !QNTVBGPUContext::rendersInSoftware() || !QNTVBGPUContext::deviceSupportsES3() || sourceTexture == 0 ||
        enabled4xMSAA_ || inputRotation_ != 0 || verticalTexelSpacing_ != 1.0 || horizontalTexelSpacing_ != 1.0 ||
        !std::equal(vertices, vertices + 8, kQuad) ||
        !std::equal(textureCoordinates, textureCoordinates + 8, kNoRotation) ||
        outputTextureOptions_.internalFormat != GL_RGBA || outputTextureOptions_.type != GL_UNSIGNED_BYTE)
        return false;
    const QSizeF size = sizeOfFBO();
    const int width = static_cast<int>(size.width()), height = static_cast<int>(size.height());
    // The comparison with the whole numbers turns away fractional sizes, and the one with the
    // input size any scaling, because the kernel maps each pixel to the pixel at the same place.
    if (size != inputTextureSize_ || width <= 0 || height <= 0 || width != size.width() || height != size.height())
        return false;
    // The draw reads between pixels with linear filtering and repeats the edges: so must the source.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    bool readable = textureParameter(GL_TEXTURE_MIN_FILTER) == GL_LINEAR &&
                    textureParameter(GL_TEXTURE_MAG_FILTER) == GL_LINEAR &&
                    textureParameter(GL_TEXTURE_WRAP_S) == GL_CLAMP_TO_EDGE &&
                    textureParameter(GL_TEXTURE_WRAP_T) == GL_CLAMP_TO_EDGE;
    // The size the filter was told may differ from the texture's real storage, so where GL can be
    // asked, the two must agree.
    if (readable && QNTVBGPUContext::deviceSupportsTextureQueries()) {
        GLint storedWidth = 0, storedHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &storedWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &storedHeight);
        readable = storedWidth == width && storedHeight == height;
    }
    // An unreadable texture also gets -1, so a single test below covers both cases, after the
    // previous binding is restored.
    const int order = readable ? storedOrder() : -1;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (order < 0)
        return false;

    const std::size_t stride = engine_kernels::paddedRowBytes(static_cast<std::size_t>(width));
    // Room past the last row, besides the padding within each row, as the kernel's buffers call
    // for.
    const std::size_t bytes = stride * static_cast<std::size_t>(height) + engine_kernels::kBlurRowPadding;
    if (const UploadedRows* rows = UploadedRows::of(sourceTexture, width, height)) {
        // A picture just uploaded from memory is copied from there, as it would read back.
        picture_.resize(bytes);
        blurred_.resize(bytes);
        rows->copyTo(picture_.data(), static_cast<int>(stride));
    } else {
        if (!readFramebuffer_)
            readFramebuffer_ = gl_objects::newFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sourceTexture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        picture_.resize(bytes);
        blurred_.resize(bytes);
        reader_.read(width, height, picture_.data(), static_cast<int>(stride));
        // Detaches the source, so that this long-lived framebuffer does not hold on to a texture
        // owned elsewhere.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }

    // The kernel holds the centre and one side, so its size less one is the radius: seven weights
    // mean radius 6.
    scratch_.resize(engine_kernels::blurScratchValues(static_cast<std::size_t>(width), kernel_->size() - 1));
    // Each further pass blurs the previous result, as the draws do; the colours come out in the order they sample.
    const unsigned passes = std::max(blurPasses_, 1U);
    for (unsigned pass = 0; pass < passes; ++pass) {
        // Red and blue are traded in the first pass alone. Its result is already in sampled order,
        // and trading again in a second pass would undo it.
        engine_kernels::separableBlur(picture_.data(), stride, static_cast<std::size_t>(width),
                                      static_cast<std::size_t>(height), *kernel_, order == 1 && pass == 0,
                                      blurred_.data(), stride, scratch_.data());
        // After each swap picture_ holds the newest result, ready as the next pass's input and,
        // after the loop, for the upload.
        picture_.swap(blurred_);
    }

    // Comes before the upload, which needs the output texture in place at this size.
    setSecondFilterFBO();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, secondFilterOutputTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels, hence the division by the four bytes of an RGBA pixel.
    // It goes back to 0 afterwards, or later uploads would step through their rows with this
    // width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(stride / 4));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture_.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void QNTGaussianBlurFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint sourceTexture) {
    blurredOnTheProcessor_ = blurOnTheProcessor(vertices, textureCoordinates, sourceTexture);
    if (blurredOnTheProcessor_)
        return;
    QNTTwoPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    // A count of 3 means the draw above and two more, each blurring the last output. They use the
    // unrotated coordinates because the first draw has already applied any rotation, and repeating
    // it would turn the picture again.
    for (unsigned pass = 1; pass < blurPasses_; ++pass)
        QNTTwoPassTextureSamplingFilter::renderToTexture(vertices, kNoRotation, secondFilterOutputTexture_);
}
