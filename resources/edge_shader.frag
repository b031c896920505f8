// Sobel edges of ImageTexture around each fragment. Without the cartoon option the edges are
// dark on white; with it they are blended half-and-half with the picture. Nothing is clamped:
// the colour buffer does that when it stores the result.

// Drivers that offer unfiltered texel reads get the faster of the two ways of summing below.
#ifdef GL_EXT_gpu_shader4
#extension GL_EXT_gpu_shader4 : enable
#endif

uniform sampler2D ImageTexture;
uniform float fWidth;         // picture width in texels
uniform float fHeight;        // picture height in texels
uniform float fCartoonEffect; // above 0.5: blend with the picture

// The kernels' weights are those of nine samples around the fragment, one texel apart. Each
// sample lies half a texel past its neighbour's position along both axes, so linear filtering
// blends it with the next texel: every sample mixes a 2 x 2 block of texels with the same two
// fractions, the fragment's own, and together the nine cover the 4 x 4 block whose second
// texel along each axis is the one the fragment lies in.

#ifdef GL_EXT_gpu_shader4

// The sixteen texels are read once each, unfiltered, and blended here exactly as linear
// filtering blends them; on a software renderer that makes a frame about a third cheaper than
// the nine filtered samples it replaces. The kernels are separable, so the blend and the sums
// run row by row.

// The texture repeats: a block at the right or top edge takes the first texels again.
int Wrap(int nIndex, int nSize)
{
    return nIndex < nSize ? nIndex : nIndex - nSize;
}

void SobelSums(float fXIndex, float fYIndex, out vec4 fSumX, out vec4 fSumY)
{
    vec2 fFraction = fract(vec2(fXIndex, fYIndex));
    int nWidth = int(fWidth);
    int nHeight = int(fHeight);
    int nLeft = int(fXIndex) - 1;
    int nBottom = int(fYIndex) - 1;
    int nX0 = nLeft;
    int nX1 = nLeft + 1;
    int nX2 = Wrap(nLeft + 2, nWidth);
    int nX3 = Wrap(nLeft + 3, nWidth);

    // Per texel row: the left, middle and right samples' blend along x, weighted 1, 2, 1
    // (GX's columns) and 1, 0, -1 (GY's).
    vec4 fRowSmooth[4];
    vec4 fRowSlope[4];
    for (int nRow = 0; nRow < 4; nRow++)
    {
        int nY = Wrap(nBottom + nRow, nHeight);
        vec4 t0 = texelFetch2D(ImageTexture, ivec2(nX0, nY), 0);
        vec4 t1 = texelFetch2D(ImageTexture, ivec2(nX1, nY), 0);
        vec4 t2 = texelFetch2D(ImageTexture, ivec2(nX2, nY), 0);
        vec4 t3 = texelFetch2D(ImageTexture, ivec2(nX3, nY), 0);
        vec4 fLeft = mix(t0, t1, fFraction.x);
        vec4 fMiddle = mix(t1, t2, fFraction.x);
        vec4 fRight = mix(t2, t3, fFraction.x);
        fRowSmooth[nRow] = fLeft + 2.0 * fMiddle + fRight;
        fRowSlope[nRow] = fLeft - fRight;
    }

    // The blend along y gives the sample rows below (rows 0, 1), level with (1, 2) and above
    // (2, 3) the fragment: GX weighs them -1, 0, 1 and GY 1, 2, 1.
    fSumX = mix(fRowSmooth[2], fRowSmooth[3], fFraction.y) -
            mix(fRowSmooth[0], fRowSmooth[1], fFraction.y);
    fSumY = mix(fRowSlope[0], fRowSlope[1], fFraction.y) +
            2.0 * mix(fRowSlope[1], fRowSlope[2], fFraction.y) +
            mix(fRowSlope[2], fRowSlope[3], fFraction.y);
}

#else

// Nine scalars fill a mat3 column by column: the weight of the neighbour at (dx, dy) is in
// column dx + 1, row dy + 1.
const mat3 GX = mat3(-1.0, 0.0, 1.0,
                     -2.0, 0.0, 2.0,
                     -1.0, 0.0, 1.0);
const mat3 GY = mat3(1.0, 2.0, 1.0,
                     0.0, 0.0, 0.0,
                     -1.0, -2.0, -1.0);

// The nine filtered samples, each read once for both sums.
void SobelSums(float fXIndex, float fYIndex, out vec4 fSumX, out vec4 fSumY)
{
    fSumX = vec4(0.0);
    fSumY = vec4(0.0);
    for (int dx = -1; dx <= 1; dx++)
    {
        for (int dy = -1; dy <= 1; dy++)
        {
            vec2 coord = vec2((fXIndex + float(dx) + 0.5) / fWidth,
                              (fYIndex + float(dy) + 0.5) / fHeight);
            vec4 texel = texture2D(ImageTexture, coord);
            fSumX += texel * GX[dx + 1][dy + 1];
            fSumY += texel * GY[dx + 1][dy + 1];
        }
    }
}

#endif

void main()
{
    // The fragment's position in texels, not rounded.
    float fXIndex = gl_TexCoord[0].s * fWidth;
    float fYIndex = gl_TexCoord[0].t * fHeight;

    vec4 fTotalSum = vec4(0.0);

    // The band one texel wide along every side has no edge value; the bounds are interior.
    bool bBorder = fYIndex < 1.0 || fYIndex > fHeight - 1.0 ||
                   fXIndex < 1.0 || fXIndex > fWidth - 1.0;
    if (!bBorder)
    {
        vec4 fSumX;
        vec4 fSumY;
        SobelSums(fXIndex, fYIndex, fSumX, fSumY);
        // Component by component, alpha included.
        fTotalSum = sqrt(fSumX * fSumX + fSumY * fSumY);
    }

    if (fCartoonEffect > 0.5)
    {
        fTotalSum = mix(fTotalSum, texture2D(ImageTexture, gl_TexCoord[0].st), 0.5);
    }
    else
    {
        fTotalSum = vec4(1.0) - fTotalSum;
    }
    gl_FragColor = fTotalSum;
}
