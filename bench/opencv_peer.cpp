// OpenCV's nearest pipeline to our Sobel filter; see opencv_peer.h.

#include "bench/opencv_peer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

struct OpenCvSobelPeer::Matrices {
    int width = 0;
    int height = 0;
    cv::Mat sumX, sumY;      // CV_16SC3
    cv::Mat floatX, floatY;  // CV_32FC3, as cv::magnitude needs
    cv::Mat magnitude;       // CV_32FC3
};

OpenCvSobelPeer::OpenCvSobelPeer(int width, int height)
    : m_pMatrices(std::make_unique<Matrices>()) {
    m_pMatrices->width = width;
    m_pMatrices->height = height;
    m_pMatrices->sumX.create(height, width, CV_16SC3);
    m_pMatrices->sumY.create(height, width, CV_16SC3);
    m_pMatrices->floatX.create(height, width, CV_32FC3);
    m_pMatrices->floatY.create(height, width, CV_32FC3);
    m_pMatrices->magnitude.create(height, width, CV_32FC3);
}

OpenCvSobelPeer::~OpenCvSobelPeer() = default;

void OpenCvSobelPeer::Filter(std::uint8_t* pixels) {
    Matrices& m = *m_pMatrices;
    cv::Mat picture(m.height, m.width, CV_8UC3, pixels);
    cv::Sobel(picture, m.sumX, CV_16S, 1, 0, 3);
    cv::Sobel(picture, m.sumY, CV_16S, 0, 1, 3);
    m.sumX.convertTo(m.floatX, CV_32F);
    m.sumY.convertTo(m.floatY, CV_32F);
    cv::magnitude(m.floatX, m.floatY, m.magnitude);
    // 255 - m, saturated to 0 where m exceeds 255: the clamp and the output rule at once.
    m.magnitude.convertTo(picture, CV_8U, -1.0, 255.0);
}

// OpenCV takes 0 as "no threads" and a negative count as "its default".
void OpenCvSobelPeer::SetThreads(int threads) {
    cv::setNumThreads(threads > 0 ? threads : -1);
}
