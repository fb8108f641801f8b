/*
 * Chooses between a picture and its double-size copy and draws a part of it into a float
 * rectangle. The short draw passes the full 1× area to the long one, which gets an image from
 * forScale and reads the pixel factor off its width.
 */
#include "artwork/ArtworkImage.h"

ArtworkImage::ArtworkImage (juce::Image normal) : normal_ (std::move (normal)) {}

ArtworkImage::ArtworkImage (juce::Image normal, std::function<juce::Image()> loadDouble)
    : normal_ (std::move (normal))
{
    if (loadDouble != nullptr)
        double_ = std::make_shared<DoubleCopy> (DoubleCopy { std::move (loadDouble), {}, false });
}

juce::Image ArtworkImage::forScale (float physicalScale) const
{
    if (physicalScale <= 1.001f || double_ == nullptr || ! normal_.isValid())
        return normal_;

    // The flag is set before the loader runs, so a copy that is missing or of the wrong size is
    // not tried again and the 1× picture serves from then on.
    if (! std::exchange (double_->loaded, true))
    {
        auto image = double_->load();

        // A copy that is not exactly twice as large would shift every frame of a strip.
        if (image.getWidth() == 2 * normal_.getWidth() && image.getHeight() == 2 * normal_.getHeight())
            double_->image = image;
    }

    return double_->image.isValid() ? double_->image : normal_;
}

void ArtworkImage::draw (juce::Graphics& g, juce::Rectangle<float> destination, juce::Rectangle<int> source) const
{
    if (! isValid() || source.isEmpty())
        return;

    const auto image = forScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    // With a factor of 2, a source 20 wide at x = 10 becomes 40 wide at x = 20.
    const int factor = image.getWidth() / normal_.getWidth();
    const auto from = (source * factor).getIntersection (image.getBounds());

    if (from.isEmpty())
        return;

    g.drawImageTransformed (image.getClippedImage (from),
                            juce::AffineTransform::scale (destination.getWidth() / (float) from.getWidth(),
                                                          destination.getHeight() / (float) from.getHeight())
                                .translated (destination.getX(), destination.getY()));
}

void ArtworkImage::draw (juce::Graphics& g, juce::Rectangle<float> destination) const
{
    draw (g, destination, { 0, 0, getWidth(), getHeight() });
}
