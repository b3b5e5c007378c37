import Kelvo

// The Smart Photos screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "photos"
}
