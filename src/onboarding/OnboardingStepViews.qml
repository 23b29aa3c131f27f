import QtQuick
import Vorla.AiTools
import Vorla.Onboarding

// The views of the onboarding steps after the welcome one, for OnboardingFlow. They sit in a
// file of their own so that the welcome step's first frame loads none of them nor what they
// import. `view` is the flow's view (the steps' inputs), `flow` its model. Nothing here is drawn.
Item {
    id: holder
    visible: false

    property OnboardingFlow view: null
    property OnboardingFlowModel flow: null

    function component(step) {
        switch (step) {
        case OnboardingStep.Step.account: return accountStep
        case OnboardingStep.Step.profile: return profileStep
        case OnboardingStep.Step.notifications: return notificationsStep
        case OnboardingStep.Step.collect: return collectStep
        default: return connectStep
        }
    }

    Component {
        id: accountStep
        OnboardingAccountStep {
            isPreview: holder.view.isPreview
            authManager: holder.view.authManager
            startsWithSignIn: holder.flow.startsWithSignIn
            onBack: holder.flow.backToWelcome()
            onAuthenticated: holder.flow.handleAuthenticated()
        }
    }
    Component {
        id: profileStep
        OnboardingProfileStep {
            isPreview: holder.view.isPreview
            authManager: holder.view.authManager
            onComplete: holder.flow.advance()
        }
    }
    Component {
        id: notificationsStep
        OnboardingNotificationsStep {
            isPreview: holder.view.isPreview
            services: holder.view.services
            onContinued: holder.flow.advance()
        }
    }
    Component {
        id: collectStep
        OnboardingCollectStep {
            isPreview: holder.view.isPreview
            services: holder.view.services
            heldCollection: holder.flow.collection
            savedCount: holder.flow.savedCount
            onCollectionUpdated: collection => holder.flow.collection = collection
            onSavedCountChanged: holder.flow.savedCount = savedCount
            onContinued: holder.flow.advance()
            onSkip: holder.flow.skipCollect()
        }
    }
    Component {
        id: connectStep
        OnboardingConnectStep {
            isPreview: holder.view.isPreview
            collectionName: holder.flow.collectionName
            primaryTitle: holder.flow.connectPrimaryTitle
            onBack: holder.flow.backToCollect()
            onFinish: holder.flow.completeConnect()
        }
    }
}
