import Kelvo

// The Predict screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "predict"
}
