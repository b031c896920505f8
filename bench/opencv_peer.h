// OpenCV's nearest pipeline to our Sobel filter, as the benchmark's peer: Sobel sums to 16-bit
// for both directions, their magnitude, then 255 - m with saturation. Its matrices are made
// once per picture size and reused, as an application filtering many frames would.
#pragma once

#include <cstdint>
#include <memory>

class OpenCvSobelPeer {
public:
    // Matrices for packed BGR pictures of width × height pixels.
    OpenCvSobelPeer(int width, int height);
    ~OpenCvSobelPeer();

    // Filters the packed BGR buffer in place; borders and rounding differ from ours.
    void Filter(std::uint8_t* pixels);

    // Threads OpenCV may use from now on; 0 or below: as many as it finds cores.
    static void SetThreads(int threads);

private:
    struct Matrices;
    std::unique_ptr<Matrices> m_pMatrices;
};
