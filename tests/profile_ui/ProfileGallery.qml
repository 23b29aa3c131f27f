import QtQuick
import Vorla.UiKit
import Vorla.ProfileUi

// The profile sections in their main states, one section at a time (`section`), with the
// fixture values the test hands in. The window grows to the section's height.
Window {
    id: gallery

    property string section: sections[0]
    readonly property var sections: ["hero", "banner", "principles", "spectrum", "design-language", "sources"]
    readonly property Item page: loader.item

    // Fixture values (set by the test).
    property var evidence
    property var points
    property var spectrum
    property var insights
    property var minimalInsights
    property var sources

    width: 880
    height: Math.max(200, loader.implicitHeight + 48)
    color: ShellPalette.pageBackground
    title: "Profile sections – " + section

    component Caption: Text {
        color: ShellPalette.mutedText
        font: ShellFont.font(11)
    }

    Loader {
        id: loader
        x: 24
        y: 24
        width: gallery.width - 48
        sourceComponent: {
            switch (gallery.section) {
            case "hero": return heroSection
            case "banner": return bannerSection
            case "principles": return principlesSection
            case "spectrum": return spectrumSection
            case "design-language": return designLanguageSection
            case "sources": return sourcesSection
            }
            return null
        }
    }

    Component {
        id: heroSection

        Column {
            spacing: 40

            VorlaProfileHero {
                objectName: "fullHero"
                width: parent.width
                headline: "You favour calm, content-first screens with generous spacing and one confident accent."
                change: "Moved towards denser dashboards since your last update, with more muted colour."
                traits: ["calm", "content-first", "generous spacing", "muted palette", "one accent", "soft corners",
                         "editorial type", "grid-led"]
                evidence: gallery.evidence
                evidenceLabel: "Designs that shaped this"
            }

            VorlaProfileHero {
                objectName: "plainHero"
                width: parent.width
                headline: "A headline alone: no change, traits or designs yet."
            }
        }
    }

    Component {
        id: bannerSection

        Column {
            spacing: 14

            VorlaUpdateBanner {
                objectName: "readyBanner"
                width: parent.width
                fresh: 3
                canUpdate: true
            }
            VorlaUpdateBanner {
                objectName: "staleBanner"
                width: parent.width
                isStale: true
                nextIn: "in 5m"
            }
            VorlaUpdateBanner {
                objectName: "laterBanner"
                width: parent.width
                fresh: 1
            }
            VorlaUpdateBanner {
                objectName: "updatingBanner"
                width: parent.width
                fresh: 3
                isUpdating: true
                canUpdate: true
            }
            VorlaUpdateBanner {
                objectName: "hiddenBanner"
                width: parent.width
            }
            Caption {
                text: "Below the updating banner: a banner with nothing new, which takes no space."
            }
        }
    }

    Component {
        id: principlesSection

        VorlaPrinciples {
            objectName: "principles"
            points: gallery.points
            full: "You favour calm, content-first screens.\n\nLean into: generous spacing, one confident accent, "
                  + "editorial type.\nSteer away from: gradients, glassy panels, stacked drop shadows."
        }
    }

    Component {
        id: spectrumSection

        VorlaSpectrumSection {
            objectName: "spectrum"
            spectrum: gallery.spectrum
            learnedFrom: 8
            totalSwipes: 12
        }
    }

    Component {
        id: designLanguageSection

        Column {
            spacing: 40

            VorlaDesignLanguage {
                objectName: "fullLanguage"
                width: parent.width
                insights: gallery.insights
            }

            VorlaDesignLanguage {
                objectName: "minimalLanguage"
                width: parent.width
                insights: gallery.minimalInsights
            }
        }
    }

    Component {
        id: sourcesSection

        VorlaSourcesList {
            objectName: "sources"
            sources: gallery.sources
            upToDate: true
        }
    }
}
