#include "video_engine/filters/QNTGaussianBlurFilter.h"

#include "video_engine/gl/EngineLog.h"

#include <cmath>
#include <cstdio>

namespace {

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
constexpr unsigned long kPairsThroughCoordinates = 7;

struct Pairs {
    std::vector<float> weights;
    unsigned long total = 0;   ///< T
    unsigned long through = 0; ///< n
    float weight(unsigned long k) const { return weights[2 * k + 1] + weights[2 * k + 2]; }
    float offset(unsigned long k) const {
        const float a = weights[2 * k + 1], b = weights[2 * k + 2];
        return (static_cast<float>(2 * k + 1) * a + static_cast<float>(2 * k + 2) * b) / (a + b);
    }
};

Pairs pairsFor(unsigned radius, double sigma) {
    Pairs pairs;
    pairs.weights = QNTGaussianBlurFilter::weights(radius, sigma);
    pairs.weights.resize(static_cast<std::size_t>(radius) + 2, 0.0F); // an odd radius reads one past wR
    pairs.total = radius / 2 + radius % 2;
    pairs.through = std::min(pairs.total, kPairsThroughCoordinates);
    return pairs;
}

} // namespace

std::vector<float> QNTGaussianBlurFilter::weights(unsigned radius, double sigma) {
    std::vector<float> weights(radius + 1);
    float sum = 0;
    for (unsigned i = 0; i <= radius; ++i) {
        weights[i] = static_cast<float>((1.0 / std::sqrt(2.0 * M_PI * sigma * sigma)) *
                                        std::exp(-(static_cast<double>(i) * i) / (2.0 * sigma * sigma)));
        sum += i == 0 ? weights[i] : 2.0F * weights[i];
    }
    for (float& weight : weights)
        weight /= sum;
    return weights;
}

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
    if (pairs.total > pairs.through) {
        text += QString::fromLatin1(kFragmentStep);
        for (unsigned long k = pairs.through; k < pairs.total; ++k) {
            const double weight = pairs.weight(k), offset = pairs.offset(k);
            text += format(kFragmentFarPlus, offset, weight) + format(kFragmentFarMinus, offset, weight);
        }
    }
    return text + QString::fromLatin1(kFragmentEnd);
}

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
    for (unsigned long j = 0; j <= 2ul * radius; ++j)
        text += format(kFragmentTap, j,
                       static_cast<double>(
                           w[static_cast<std::size_t>(std::labs(static_cast<long>(j) - static_cast<long>(radius)))]));
    return text + QString::fromLatin1(kFragmentEnd);
}

unsigned QNTGaussianBlurFilter::sampleRadiusFor(double sigma) {
    const double inner = -2.0 * sigma * sigma * std::log(std::sqrt(2.0 * M_PI * sigma * sigma) / 256.0);
    const double root = std::floor(std::sqrt(inner));
    if (!std::isfinite(root) || root < 0)
        return 0;
    auto radius = static_cast<unsigned>(root);
    return radius + radius % 2;
}

QNTGaussianBlurFilter::QNTGaussianBlurFilter()
    : QNTGaussianBlurFilter(*vertexShaderForOptimizedBlur(4, 2.0), *fragmentShaderForOptimizedBlur(4, 2.0),
                            *vertexShaderForOptimizedBlur(4, 2.0), *fragmentShaderForOptimizedBlur(4, 2.0)) {}

QNTGaussianBlurFilter::QNTGaussianBlurFilter(const QString& firstVertex, const QString& firstFragment,
                                             const QString& secondVertex, const QString& secondFragment)
    : QNTTwoPassTextureSamplingFilter(firstVertex, firstFragment, secondVertex, secondFragment) {
    runSynchronouslyOnContextQueue([&] {
        if (filterProgram_) {
            blurRadiusUniform_ = filterProgram_->uniformIndex("blurRadius");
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

void QNTGaussianBlurFilter::setTexelSpacingMultiplier(double multiplier) {
    texelSpacingMultiplier_ = multiplier;
    verticalTexelSpacing_ = multiplier;
    horizontalTexelSpacing_ = multiplier;
    setupFilterForSize(sizeOfFBO());
}

void QNTGaussianBlurFilter::setBlurRadiusInPixels(double value) {
    const double sigma = std::round(value);
    if (sigma == blurRadiusInPixels_)
        return;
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
        return;
    }
    switchToVertexShader(*vertex, *fragment);
}

void QNTGaussianBlurFilter::switchToVertexShader(const QString& vertexShader, const QString& fragmentShader) {
    runSynchronouslyOnContextQueue([&] {
        filterProgram_ = programFor(vertexShader, fragmentShader);
        secondFilterProgram_ = filterProgram_;
        if (filterProgram_) {
            lookUpTexelOffsets();
            QNTVBGPUContext::setActiveShaderProgram(filterProgram_);
            enableAttributes(filterProgram_);
        }
        setupFilterForSize(sizeOfFBO());
        glFinish();
    });
}

void QNTGaussianBlurFilter::setBlurRadius(int radius) {
    blurRadius_ = radius;
    setInteger(radius, blurRadiusUniform_, 0);
}

void QNTGaussianBlurFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint sourceTexture) {
    QNTTwoPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    for (unsigned pass = 1; pass < blurPasses_; ++pass)
        QNTTwoPassTextureSamplingFilter::renderToTexture(vertices, kNoRotation, secondFilterOutputTexture_);
}
