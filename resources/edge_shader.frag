// Sobel edges of ImageTexture around each fragment. Without the cartoon option the edges are
// dark on white; with it they are blended half-and-half with the picture. Nothing is clamped:
// the colour buffer does that when it stores the result.

uniform sampler2D ImageTexture;
uniform float fWidth;         // picture width in texels
uniform float fHeight;        // picture height in texels
uniform float fCartoonEffect; // above 0.5: blend with the picture

// Nine scalars fill a mat3 column by column: the weight of the neighbour at (dx, dy) is in
// column dx + 1, row dy + 1.
const mat3 GX = mat3(-1.0, 0.0, 1.0,
                     -2.0, 0.0, 2.0,
                     -1.0, 0.0, 1.0);
const mat3 GY = mat3(1.0, 2.0, 1.0,
                     0.0, 0.0, 0.0,
                     -1.0, -2.0, -1.0);

void main()
{
    // The fragment's position in texels, not rounded.
    float fXIndex = gl_TexCoord[0].s * fWidth;
    float fYIndex = gl_TexCoord[0].t * fHeight;

    vec4 fSumX = vec4(0.0);
    vec4 fSumY = vec4(0.0);
    vec4 fTotalSum = vec4(0.0);

    // The band one texel wide along every side has no edge value; the bounds are interior.
    bool bBorder = fYIndex < 1.0 || fYIndex > fHeight - 1.0 ||
                   fXIndex < 1.0 || fXIndex > fWidth - 1.0;
    if (!bBorder)
    {
        // Each sample lies half a texel past the neighbour's position along both axes, so
        // linear filtering blends in the next texel; one read serves both sums.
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
