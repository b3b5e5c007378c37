import Kelvo

// The Disk Map screen; stands as a placeholder with its title until it is built.
ScreenPlaceholder {
    screen: "diskMap"
}
